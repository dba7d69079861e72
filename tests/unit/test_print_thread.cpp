// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The print thread on its own, with work that stands for a print system answering late or
// never: the caller's timers keep ticking while it waits, a call past its bound is given up
// at once, calls queued behind a stuck one are dropped, and errors come back to the caller.
#include "toolkit/Error.h"
#include "toolkit/PrintThread.h"

#include <QTest>
#include <QTimer>

#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

class PrintThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void callerKeepsTicking_data();
    void callerKeepsTicking();
    void callQueuedBehindAStuckOneIsDropped();
    void errorsComeBackToTheCaller();
};

void PrintThreadTest::callerKeepsTicking_data()
{
    QTest::addColumn<int>("workMilliseconds");
    QTest::addColumn<int>("boundMilliseconds");
    QTest::addColumn<bool>("timesOut");
    QTest::newRow("answers in time") << 300 << 20000 << false;
    QTest::newRow("answers too late") << 3000 << 300 << true;
}

void PrintThreadTest::callerKeepsTicking()
{
    QFETCH(int, workMilliseconds);
    QFETCH(int, boundMilliseconds);
    QFETCH(bool, timesOut);
    tk::PrintThread thread;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);

    auto ran = std::make_shared<std::atomic<bool>>(false);
    bool timedOut = false;
    try {
        thread.run(std::chrono::milliseconds(boundMilliseconds),
                   [ran, workMilliseconds](tk::PrintThread::Clock::time_point) {
                       std::this_thread::sleep_for(std::chrono::milliseconds(workMilliseconds));
                       *ran = true;
                   });
    } catch (const tk::PrintThread::TimedOut &) {
        timedOut = true;
    }
    QCOMPARE(timedOut, timesOut);
    QCOMPARE(ran->load(), !timesOut);
    // Every 10 ms through a wait of at least 300 ms: far more than a few ticks.
    QVERIFY2(ticks > 5, qPrintable(QString::number(ticks)));
    QTRY_VERIFY_WITH_TIMEOUT(thread.idle(), 10000);
    QVERIFY(thread.stop());
}

void PrintThreadTest::callQueuedBehindAStuckOneIsDropped()
{
    tk::PrintThread thread;
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    QVERIFY_THROWS_EXCEPTION(tk::PrintThread::TimedOut,
                             thread.run(200ms, [released](auto) { released.wait(); }));
    QVERIFY(!thread.idle());

    auto behind = std::make_shared<std::atomic<bool>>(false);
    QVERIFY_THROWS_EXCEPTION(tk::PrintThread::TimedOut,
                             thread.run(200ms, [behind](auto) { *behind = true; }));
    release->set_value();
    QTRY_VERIFY_WITH_TIMEOUT(thread.idle(), 10000);
    QVERIFY(!*behind);

    // The thread is free again: the next call runs.
    auto next = std::make_shared<std::atomic<bool>>(false);
    thread.run(5000ms, [next](auto) { *next = true; });
    QVERIFY(*next);
    QVERIFY(thread.stop());
}

void PrintThreadTest::errorsComeBackToTheCaller()
{
    tk::PrintThread thread;
    try {
        thread.run(5000ms, [](auto) {
            throw tk::Error(QStringLiteral("Imprimante sélectionnée incorrecte"));
        });
        QFAIL("no error came back");
    } catch (const tk::Error &error) {
        QCOMPARE(error.text(), QStringLiteral("Imprimante sélectionnée incorrecte"));
    }
    QVERIFY(thread.idle());
    QVERIFY(thread.stop());
}

QTEST_MAIN(PrintThreadTest)
#include "test_print_thread.moc"
