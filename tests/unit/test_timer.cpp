// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The toolkit's timer through the real event loop: a tick never before its interval, the
// interval counted from the moment the timer is enabled whatever runs before the loop sleeps,
// no tick once disabled, one tick for intervals that piled up, and the refusal when the system
// has no descriptor left.
#include "tests/support/ErrorRecorder.h"
#include "toolkit/Error.h"
#include "toolkit/Timer.h"

#include <QApplication>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Work that keeps the loop from running, as a step's repaint does.
void busyFor(Clock::duration duration)
{
    const Clock::time_point end = Clock::now() + duration;
    while (Clock::now() < end) {
    }
}

// Runs the loop until the predicate holds, without sleeping longer than the loop itself does:
// qWait's slices would let several intervals go by unseen.
template <typename Predicate>
bool spinUntil(Predicate done, Clock::duration timeout = std::chrono::seconds(5))
{
    const Clock::time_point end = Clock::now() + timeout;
    while (!done() && Clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

} // namespace

class TimerTest : public QObject
{
    Q_OBJECT

private slots:
    void ticksNeverComeBeforeTheirIntervals_data();
    void ticksNeverComeBeforeTheirIntervals();
    void intervalCountsFromEnablingNotFromTheLoopsSleep_data();
    void intervalCountsFromEnablingNotFromTheLoopsSleep();
    void pendingExpiryGivesNoTickOnceStoppedOrRestarted_data();
    void pendingExpiryGivesNoTickOnceStoppedOrRestarted();
    void timerDisabledByATickInTheSameLoopPassNeverTicks();
    void intervalsPiledUpWhileBusyGiveOneTick();
    void tickErrorsGoToTheReportAndTheTimerGoesOn();
    void noDescriptorLeftGivesNotEnoughTimers();
};

void TimerTest::ticksNeverComeBeforeTheirIntervals_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("busyAfterEnabling");
    QTest::newRow("10 ms, loop free") << 10 << 0;
    QTest::newRow("10 ms, 3 ms of work first") << 10 << 3;
    QTest::newRow("30 ms, 25 ms of work first") << 30 << 25;
    QTest::newRow("10 ms, work longer than the interval") << 10 << 15;
}

void TimerTest::ticksNeverComeBeforeTheirIntervals()
{
    QFETCH(int, interval);
    QFETCH(int, busyAfterEnabling);
    tk::Timer timer;
    std::vector<Clock::time_point> ticks;
    timer.onTimer = [&] { ticks.push_back(Clock::now()); };
    timer.setInterval(interval);

    const Clock::time_point enabling = Clock::now();
    timer.setEnabled(true);
    busyFor(milliseconds(busyAfterEnabling));
    QVERIFY(spinUntil([&] { return ticks.size() >= 4; }));
    timer.setEnabled(false);

    // Periodic from the moment it was enabled: the k-th tick is k intervals on at the earliest.
    for (std::size_t k = 0; k < ticks.size(); ++k)
        QVERIFY2(ticks[k] - enabling >= milliseconds(interval) * (k + 1),
                 qPrintable(QStringLiteral("tick %1 came early").arg(k + 1)));
}

void TimerTest::intervalCountsFromEnablingNotFromTheLoopsSleep_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("enabled") << QStringLiteral("enable");
    QTest::newRow("interval changed while enabled") << QStringLiteral("change");
    QTest::newRow("enabled again") << QStringLiteral("again");
}

// The deadline is the kernel's, taken when the timer starts: the time left, read after some
// work, lies between what is left of the interval since just before and since just after
// the start. No margin is needed, so the machine's load cannot fail it.
void TimerTest::intervalCountsFromEnablingNotFromTheLoopsSleep()
{
    QFETCH(QString, start);
    tk::Timer timer;
    QCOMPARE(timer.remaining().count() < 0, true);
    timer.setInterval(start == QLatin1String("change") ? 500 : 200);
    if (start != QLatin1String("enable")) {
        timer.setEnabled(true);
        busyFor(milliseconds(5));
    }
    if (start == QLatin1String("again"))
        timer.setEnabled(false);

    const Clock::time_point before = Clock::now();
    if (start == QLatin1String("change"))
        timer.setInterval(200);
    else
        timer.setEnabled(true);
    const Clock::time_point after = Clock::now();
    busyFor(milliseconds(3));
    const Clock::time_point readFrom = Clock::now();
    const std::chrono::nanoseconds left = timer.remaining();
    const Clock::time_point readUntil = Clock::now();

    QVERIFY(left <= after + milliseconds(200) - readFrom);
    QVERIFY(left >= before + milliseconds(200) - readUntil);
    timer.setEnabled(false);
    QCOMPARE(timer.remaining().count() < 0, true);
}

void TimerTest::pendingExpiryGivesNoTickOnceStoppedOrRestarted_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("ticksAfter");
    QTest::newRow("disabled") << QStringLiteral("disable") << false;
    QTest::newRow("interval set to 0") << QStringLiteral("zero") << false;
    QTest::newRow("interval changed") << QStringLiteral("change") << true;
    QTest::newRow("disabled and enabled again") << QStringLiteral("again") << true;
}

void TimerTest::pendingExpiryGivesNoTickOnceStoppedOrRestarted()
{
    QFETCH(QString, action);
    QFETCH(bool, ticksAfter);
    tk::Timer timer;
    std::vector<Clock::time_point> ticks;
    timer.onTimer = [&] { ticks.push_back(Clock::now()); };
    timer.setInterval(5);
    timer.setEnabled(true);
    // The interval runs out while the loop is kept busy: an expiry is waiting to be seen.
    busyFor(milliseconds(20));

    const Clock::time_point acted = Clock::now();
    if (action == QLatin1String("disable")) {
        timer.setEnabled(false);
    } else if (action == QLatin1String("zero")) {
        timer.setInterval(0);
        QVERIFY(timer.isEnabled());
    } else if (action == QLatin1String("change")) {
        timer.setInterval(40);
    } else {
        timer.setEnabled(false);
        timer.setInterval(40);
        timer.setEnabled(true);
    }

    if (!ticksAfter) {
        QTest::qWait(60);
        QVERIFY(ticks.empty());
        return;
    }
    QVERIFY(spinUntil([&] { return !ticks.empty(); }));
    QVERIFY(ticks.front() - acted >= milliseconds(40));
}

void TimerTest::timerDisabledByATickInTheSameLoopPassNeverTicks()
{
    // Both run out while the loop is busy, so one pass of the loop sees both ready; whichever
    // ticks first disables the other, which must then stay silent.
    tk::Timer first;
    tk::Timer second;
    int ticks = 0;
    first.onTimer = [&] {
        ++ticks;
        first.setEnabled(false);
        second.setEnabled(false);
    };
    second.onTimer = first.onTimer;
    first.setInterval(5);
    second.setInterval(5);
    first.setEnabled(true);
    second.setEnabled(true);
    busyFor(milliseconds(20));
    QTest::qWait(50);
    QCOMPARE(ticks, 1);
}

void TimerTest::intervalsPiledUpWhileBusyGiveOneTick()
{
    tk::Timer timer;
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(100);
    timer.setEnabled(true);
    // Three intervals run out unseen; the next is 50 ms away.
    busyFor(milliseconds(350));
    QVERIFY(spinUntil([&] { return ticks > 0; }));
    QCOMPARE(ticks, 1);
    // And the timer goes on.
    QVERIFY(spinUntil([&] { return ticks == 2; }));
}

void TimerTest::tickErrorsGoToTheReportAndTheTimerGoesOn()
{
    ErrorRecorder errors;
    tk::Timer timer;
    int ticks = 0;
    timer.onTimer = [&] {
        if (++ticks == 1)
            throw tk::Error(QStringLiteral("Erreur au premier tic"));
    };
    timer.setInterval(10);
    timer.setEnabled(true);
    QVERIFY(spinUntil([&] { return ticks >= 3; }));
    QCOMPARE(errors.messages(), QStringList{QStringLiteral("Erreur au premier tic.")});
}

// In a child process, so that nothing else of the test runs short of descriptors.
void TimerTest::noDescriptorLeftGivesNotEnoughTimers()
{
    rlimit original{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &original), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        tk::Timer timer;
        timer.setInterval(10);
        rlimit none = original;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_NOFILE, &none);
        QString message;
        try {
            timer.setEnabled(true);
        } catch (const tk::Error &error) {
            message = error.text();
        }
        if (message != QLatin1String("Pas assez de timers disponibles"))
            _exit(1);
        if (timer.isEnabled())
            _exit(2);
        // With descriptors to be had again, enabling the same timer works.
        setrlimit(RLIMIT_NOFILE, &original);
        try {
            timer.setEnabled(true);
        } catch (const tk::Error &) {
            _exit(3);
        }
        _exit(timer.isEnabled() && timer.remaining().count() > 0 ? 0 : 4);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_MAIN(TimerTest)
#include "test_timer.moc"
