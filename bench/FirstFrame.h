// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

// A Qt application that writes the monotonic time at which its first window has been painted
// and the picture has reached the display, "painted <ns>" on a line of standard output, for
// the start-up benchmark's launcher to read. Nothing else changes: the program runs on until
// it is ended, unless LUCIMAL_BENCH_EXIT_WHEN_PAINTED is set, for profiling the start alone.
class FirstFrame : public QApplication
{
public:
    FirstFrame(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void reportPainted();

    bool reported_ = false;
};
