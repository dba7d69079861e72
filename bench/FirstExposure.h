#pragma once

#include <QApplication>

// A Qt application that writes the monotonic time at which its first window has been exposed
// and painted, "exposed <ns>" on a line of standard output, for the start-up benchmark's
// launcher to read. Nothing else changes: the program runs on until it is ended, unless
// LUCIMAL_BENCH_EXIT_WHEN_EXPOSED is set, for profiling the start alone.
class FirstExposure : public QApplication
{
public:
    FirstExposure(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    bool reported_ = false;
};
