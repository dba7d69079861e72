// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The cycle runner through the real event loop and its real timer: steps in order, the
// highlight, stopping, switching off, changing the number of steps while running, the stall
// past step 10, closing, and a picture that cannot be loaded.
#include "cycle/U_prog.h"
#include "display/SegmentDisplay.h"
#include "display/U_simul.h"
#include "shell/U_une.h"
#include "tests/support/CycleProbe.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Colors.h"
#include "toolkit/Error.h"
#include "toolkit/Image.h"
#include "toolkit/Timer.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <memory>
#include <thread>

namespace {

using namespace cycleprobe;

// A cycle of distinct codes, every delay 0 unless given.
void program(int count, const std::map<int, int> &delays = {})
{
    // All ten steps are filled whatever count is, so a test that raises the count later still
    // meets known codes. Step n gets 25 * n, from 25 to 250, which fits the eight segments, so the
    // shown code tells the step: 75 can only be step 3.
    for (int step = 1; step <= 10; ++step) {
        F_Prog->valueField(step)->setValue(step * 25);
        F_Prog->delayField(step)->setValue(delays.count(step) ? delays.at(step) : 0);
    }
    F_Prog->SpinEdit11->setValue(count);
}

} // namespace

// The tests drive the program with clicks and keys, then read its own globals (etape, valeur,
// nbetapes, boucle, allume) next to what the windows show. A tick recorder keeps the step and the
// code of each tick. Step 1 is shown by the click that starts a run and not by a tick, so the
// recorded lists begin with the step after it.
class CycleRunnerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showingResetsTheDisplayAndTheButtons();
    void runOnceWithTwoSteps();
    void loopOfZeroDelaysShowsEveryStepInOrderUntilStopped_data();
    void loopOfZeroDelaysShowsEveryStepInOrderUntilStopped();
    void stopDuringADelayKeepsTheStep();
    void switchingOffAfterARun();
    void changingTheNumberOfStepsWhileRunning_data();
    void changingTheNumberOfStepsWhileRunning();
    void editingTheShownStepWaitsForItsNextStart();
    void stepValueKeepsItsLowSixteenBits_data();
    void stepValueKeepsItsLowSixteenBits();
    void typingOneWhileRunningShowsStepOneAgainAndAgain();
    void fifteenStepsStallAfterStepTen();
    void closingWhileRunningStopsAndHidesTheDisplay_data();
    void closingWhileRunningStopsAndHidesTheDisplay();
    void missingPictureAtStepTwoStallsInTheRunningState();
    void missingPictureWhileShowingStillShowsTheWindow();
    void refusedTimerReportsNotEnoughTimers();

private:
    void openExercise();

    // Owned for the length of one test or data row. It also gives access to the reported error
    // messages and to the folder the pictures are read from.
    std::unique_ptr<ProgramFixture> program_;
};

void CycleRunnerTest::initTestCase()
{
    // Set before the first fixture exists, because it changes what default QLocale objects do.
    // French numbers take a comma as decimal separator, the form typed in the "1,5" row further
    // down.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void CycleRunnerTest::init()
{
    // QtTest calls this before each data row as well as before each plain test, so no row inherits
    // a step, a highlight or a removed picture from the one before.
    program_ = std::make_unique<ProgramFixture>();
}

void CycleRunnerTest::cleanup()
{
    // QtTest calls this after a failed test too, so a run left going by an early return ends with
    // its fixture.
    program_.reset();
}

void CycleRunnerTest::openExercise()
{
    // The exercise is opened as a user would, from the main window. It may be called again in the
    // same test once the exercise has been closed. The wait for activation matters to the tests
    // that send keys, since focus and shortcuts need an active window.
    F_une->showMaximized();
    userinput::click(F_une->SpeedButton2->widget());
    QVERIFY(F_Prog->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(F_Prog->widget()));
}

void CycleRunnerTest::showingResetsTheDisplayAndTheButtons()
{
    openExercise();
    QVERIFY(F_simul->isVisible());
    QCOMPARE(shownCode(), 0);
    QVERIFY(std::none_of(allume.begin(), allume.end(), [](bool lit) { return lit; }));
    QVERIFY(isStoppedState());
    QCOMPARE(valeur, 0);
    QCOMPARE(nbetapes, 10);
    QVERIFY(!F_Prog->Timer1->isEnabled());
    QVERIFY(program_->errors.messages().isEmpty());
}

void CycleRunnerTest::runOnceWithTwoSteps()
{
    openExercise();
    // Delays are in seconds: the 1 of step 1 becomes an interval of 1000 ms, and the 0 of step 2
    // becomes 10 ms. The two values set next replace the codes 25 and 50.
    program(2, {{1, 1}});
    F_Prog->valueField(1)->setValue(6);
    F_Prog->valueField(2)->setValue(91);
    TickRecorder ticks;

    userinput::click(F_Prog->BitBtn4->widget());
    // Step 1 is shown within the click.
    QCOMPARE(etape, 1);
    QCOMPARE(shownCode(), 6);
    QCOMPARE(redSteps(), QList<int>{1});
    QVERIFY(isRunningState());
    QVERIFY(F_Prog->Timer1->isEnabled());
    QCOMPARE(F_Prog->Timer1->interval(), 1000);

    // 300 ms is well inside the 1000 ms of step 1, so neither a step change nor a tick may be seen
    // yet.
    QTest::qWait(300);
    QCOMPARE(etape, 1);
    QVERIFY(ticks.steps.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(etape, 2, 3000);
    // A delay of 0 still shows the step, for the shortest interval.
    QCOMPARE(F_Prog->Timer1->interval(), 10);
    QTRY_VERIFY_WITH_TIMEOUT(isStoppedState(), 2000);
    // Two ticks for two steps: the first moves from step 1 to step 2, the second ends the run and
    // leaves etape at 2. The last step therefore appears twice in the list of a run made once.
    QCOMPARE(ticks.steps, (QList<int>{2, 2}));
    QCOMPARE(shownCode(), 91);
    QCOMPARE(valeur, 91);
    QCOMPARE(redSteps(), QList<int>{2});
    QVERIFY(!F_Prog->Timer1->isEnabled());
    QVERIFY(program_->errors.messages().isEmpty());
}

void CycleRunnerTest::loopOfZeroDelaysShowsEveryStepInOrderUntilStopped_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("2 steps") << 2;
    QTest::newRow("7 steps") << 7;
    QTest::newRow("10 steps") << 10;
}

void CycleRunnerTest::loopOfZeroDelaysShowsEveryStepInOrderUntilStopped()
{
    QFETCH(int, count);
    openExercise();
    program(count);
    TickRecorder ticks;

    userinput::click(F_Prog->BitBtn2->widget());
    QCOMPARE(etape, 1);
    // Three full rounds, so the return from the last step to step 1 is passed several times: 21
    // ticks for 7 steps.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.steps.size() >= 3 * count, 5000);
    userinput::click(F_Prog->BitBtn3->widget());
    QVERIFY(isStoppedState());
    // Read after the stop and compared again after a wait, so that a late tick would show.
    const int stoppedAt = etape;
    const qsizetype seen = ticks.steps.size();

    // Starts at 1 for the step shown by the click. The formula then gives the step after each one:
    // with 7 steps, 1 gives 2, 6 gives 7, and 7 % 7 + 1 returns to 1.
    int expected = 1;
    for (qsizetype i = 0; i < seen; ++i) {
        expected = expected % count + 1;
        QCOMPARE(ticks.steps.at(i), expected);
        QCOMPARE(ticks.codes.at(i), expected * 25);
    }
    // Several times the 10 ms interval of a zero delay, enough for a timer left running to add a
    // tick.
    QTest::qWait(50);
    QCOMPARE(ticks.steps.size(), seen);
    QCOMPARE(etape, stoppedAt);
    QCOMPARE(shownCode(), stoppedAt * 25);
    QCOMPARE(redSteps(), QList<int>{stoppedAt});
    QVERIFY(!boucle);
}

void CycleRunnerTest::stopDuringADelayKeepsTheStep()
{
    openExercise();
    program(3, {{1, 1}});
    TickRecorder ticks;
    userinput::click(F_Prog->BitBtn4->widget());
    // Stops about 100 ms into a delay of 1000 ms. The wait of 1100 ms further down then outlasts
    // the whole delay, not just the rest of it.
    QTest::qWait(100);
    userinput::click(F_Prog->BitBtn3->widget());
    QVERIFY(isStoppedState());
    QVERIFY(!F_Prog->Timer1->isEnabled());

    // The rest of the delay passes without a tick.
    QTest::qWait(1100);
    QVERIFY(ticks.steps.isEmpty());
    QCOMPARE(etape, 1);
    QCOMPARE(shownCode(), 25);
    QCOMPARE(redSteps(), QList<int>{1});

    // A later run starts again from step 1.
    F_Prog->delayField(1)->setValue(0);
    F_Prog->valueField(2)->editor()->setFocus();
    userinput::click(F_Prog->BitBtn4->widget());
    QCOMPARE(etape, 1);
    QTRY_VERIFY_WITH_TIMEOUT(isStoppedState(), 2000);
    // The recorder is still the one from the first run, which added nothing to it. The list is
    // thus the second run alone: steps 2 and 3, then the tick that ends it at 3.
    QCOMPARE(ticks.steps, (QList<int>{2, 3, 3}));
}

void CycleRunnerTest::switchingOffAfterARun()
{
    openExercise();
    program(3);
    userinput::click(F_Prog->BitBtn4->widget());
    QTRY_VERIFY_WITH_TIMEOUT(isStoppedState(), 2000);
    QCOMPARE(shownCode(), 75);

    userinput::click(F_Prog->SpeedButton1->widget());
    QCOMPARE(valeur, 0);
    QCOMPARE(shownCode(), 0);
    QVERIFY(redSteps().isEmpty());
    QVERIFY(isStoppedState());
    // Switching off clears the value, the segments and the highlight, but the step number stays
    // where the run ended.
    QCOMPARE(etape, 3);
}

void CycleRunnerTest::changingTheNumberOfStepsWhileRunning_data()
{
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("changeAt");
    QTest::addColumn<int>("newCount");
    // The steps recorded after the edit, not counting the tick during which the edit was made.
    QTest::addColumn<QList<int>>("stepsAfterChange");
    QTest::addColumn<bool>("redRowHidden");

    // Once, the cycle ends at the next tick and the red field stays on its hidden row.
    QTest::newRow("lowered below the step, once") << false << 5 << 4 << 3 << QList<int>{4} << true;
    // In a loop, step 1 follows, which turns the hidden row white.
    QTest::newRow("lowered below the step, loop")
        << true << 5 << 4 << 3 << QList<int>{1, 2, 3, 1, 2} << false;
    // The edit comes while step 2, until then the last, is shown. The next tick compares with the
    // new count and goes on to 3 and 4, and one more tick ends the run at 4.
    QTest::newRow("raised, once") << false << 2 << 2 << 4 << QList<int>{3, 4, 4} << false;
    QTest::newRow("raised, loop") << true << 2 << 2 << 4 << QList<int>{3, 4, 1, 2, 3} << false;
}

void CycleRunnerTest::changingTheNumberOfStepsWhileRunning()
{
    QFETCH(bool, loop);
    QFETCH(int, count);
    QFETCH(int, changeAt);
    QFETCH(int, newCount);
    QFETCH(QList<int>, stepsAfterChange);
    QFETCH(bool, redRowHidden);

    openExercise();
    program(count);
    TickRecorder ticks;
    // -1 means that the edit has not been made yet. Without this guard a loop would edit again
    // each time it came back to changeAt.
    qsizetype changedAfter = -1;
    ticks.afterTick = [&] {
        // The pupil's edit, between this tick and the next.
        if (changedAfter < 0 && etape == changeAt) {
            // The current tick is already in the list here. For 5 steps changed at step 4 the list
            // is 2, 3, 4, so this is 3 and the steps after the edit start at index 3.
            changedAfter = ticks.steps.size();
            F_Prog->SpinEdit11->setValue(newCount);
        }
    };
    userinput::click((loop ? F_Prog->BitBtn2 : F_Prog->BitBtn4)->widget());
    const qsizetype wanted = stepsAfterChange.size();
    QTRY_VERIFY_WITH_TIMEOUT(changedAfter >= 0 && ticks.steps.size() >= changedAfter + wanted,
                             3000);
    // A loop has to be stopped by hand and may have ticked beyond the wanted steps, so its final
    // step is not compared with the list. A single run has ended by itself on the last expected
    // step.
    if (loop)
        userinput::click(F_Prog->BitBtn3->widget());
    else
        QCOMPARE(etape, stepsAfterChange.back());
    QCOMPARE(ticks.steps.mid(changedAfter, wanted), stepsAfterChange);
    QVERIFY(isStoppedState());
    QCOMPARE(shownCode(), etape * 25);
    QCOMPARE(redSteps(), QList<int>{etape});
    // The row of a step above the new count is hidden. After lowering 5 to 3 during step 4, a
    // single run ends with its red field on hidden row 4.
    QCOMPARE(!F_Prog->valueField(etape)->isVisible(), redRowHidden);
}

void CycleRunnerTest::editingTheShownStepWaitsForItsNextStart()
{
    openExercise();
    program(2);
    TickRecorder ticks;
    bool edited = false;
    ticks.afterTick = [&] {
        // Step 1 has just started again: change its value while it is shown.
        if (!edited && etape == 1) {
            // The edit is made once, at the second tick, when the loop first comes back to step 1.
            // The display must keep 25 until step 1 starts again at the fourth tick.
            edited = true;
            F_Prog->valueField(1)->setValue(99);
        }
    };
    userinput::click(F_Prog->BitBtn2->widget());
    QTRY_VERIFY_WITH_TIMEOUT(ticks.steps.size() >= 5, 2000);
    userinput::click(F_Prog->BitBtn3->widget());
    // Ticks 2 and 4 start step 1: the first still shows the old value, the next the new one.
    QCOMPARE(ticks.steps.mid(0, 5), (QList<int>{2, 1, 2, 1, 2}));
    QCOMPARE(ticks.codes.mid(0, 5), (QList<int>{50, 25, 50, 99, 50}));
}

void CycleRunnerTest::stepValueKeepsItsLowSixteenBits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("code");
    // The kept value is the typed one as a signed 16-bit number: 65537 - 65536 = 1, 65535 becomes
    // -1, and 70000 - 65536 = 4464. The display then shows 255 for anything above 255 and 0 for
    // anything negative.
    QTest::newRow("65537") << "65537" << 1 << 1;
    QTest::newRow("65535") << "65535" << -1 << 0;
    QTest::newRow("70000") << "70000" << 4464 << 255;
    QTest::newRow("300") << "300" << 300 << 255;
    QTest::newRow("-5") << "-5" << -5 << 0;
    // Text that is not a whole number counts as 0, not as 1.
    QTest::newRow("1,5") << "1,5" << 0 << 0;
}

void CycleRunnerTest::stepValueKeepsItsLowSixteenBits()
{
    QFETCH(QString, typed);
    QFETCH(int, kept);
    QFETCH(int, code);
    openExercise();
    // One second on step 1 leaves time to check its value before step 2 replaces it.
    program(2, {{1, 1}});
    // 7 is expected in none of the rows, so a run that ignored the typed text would be noticed.
    F_Prog->valueField(1)->setValue(7);
    QWidget *window = F_Prog->widget();
    // The field keeps the focus, so its text is read as typed, outside the limits.
    F_Prog->valueField(1)->editor()->setFocus();
    // Selects the old text so that the typed text replaces it. The run is then started by its
    // shortcut and not by a click, which leaves the focus in the field.
    userinput::key(window, Qt::Key_A, Qt::ControlModifier);
    userinput::type(window, typed);
    userinput::key(window, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(etape, 1);
    QCOMPARE(valeur, kept);
    QCOMPARE(shownCode(), code);
    userinput::key(window, Qt::Key_S, Qt::AltModifier);
    QVERIFY(isStoppedState());
}

void CycleRunnerTest::typingOneWhileRunningShowsStepOneAgainAndAgain()
{
    openExercise();
    program(5);
    TickRecorder ticks;
    QWidget *window = F_Prog->widget();
    F_Prog->SpinEdit11->editor()->setFocus();
    userinput::key(window, Qt::Key_B, Qt::AltModifier);
    QVERIFY(isRunningState());
    QTRY_VERIFY_WITH_TIMEOUT(ticks.steps.size() >= 3, 2000);

    userinput::key(window, Qt::Key_A, Qt::ControlModifier);
    userinput::type(window, QStringLiteral("1"));
    // The count follows the text at each keystroke, without the lower limit of 2. That limit is
    // applied when the field is left, as the Tab at the end shows.
    QCOMPARE(nbetapes, 1);
    const qsizetype typedAfter = ticks.steps.size();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.steps.size() >= typedAfter + 5, 2000);
    userinput::key(window, Qt::Key_S, Qt::AltModifier);
    QVERIFY(isStoppedState());

    // With one step, each tick starts step 1 again, so the step and its code stay the same while
    // the ticks go on.
    for (qsizetype i = typedAfter; i < ticks.steps.size(); ++i) {
        QCOMPARE(ticks.steps.at(i), 1);
        QCOMPARE(ticks.codes.at(i), 25);
    }
    QCOMPARE(F_Prog->SpinEdit11->text(), QStringLiteral("1"));
    userinput::key(window, Qt::Key_Tab);
    QCOMPARE(F_Prog->SpinEdit11->text(), QStringLiteral("2"));
    QCOMPARE(nbetapes, 2);
}

void CycleRunnerTest::fifteenStepsStallAfterStepTen()
{
    openExercise();
    program(10);
    TickRecorder ticks;
    QWidget *window = F_Prog->widget();
    F_Prog->SpinEdit11->editor()->setFocus();
    userinput::key(window, Qt::Key_A, Qt::ControlModifier);
    userinput::type(window, QStringLiteral("15"));
    userinput::key(window, Qt::Key_B, Qt::AltModifier);

    // The typed 15 is taken as it stands, so after step 10 the cycle moves on to 11, for which
    // there is no field. The timer stops there, and the display and the highlight keep step 10.
    QTRY_COMPARE_WITH_TIMEOUT(etape, 11, 3000);
    QVERIFY(!F_Prog->Timer1->isEnabled());
    QTest::qWait(50);
    QCOMPARE(etape, 11);
    QCOMPARE(ticks.steps, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    QCOMPARE(shownCode(), 250);
    QCOMPARE(redSteps(), QList<int>{10});
    // The buttons still show a running cycle although the timer is off. Only the stop button,
    // clicked at the end, brings them back.
    QVERIFY(isRunningState());

    // Leaving the field corrects it but does not restart the stalled cycle.
    userinput::key(window, Qt::Key_Tab);
    QCOMPARE(F_Prog->SpinEdit11->text(), QStringLiteral("10"));
    QCOMPARE(nbetapes, 10);
    QTest::qWait(50);
    // Still the ten ticks from 2 to 11: correcting the count to 10 has not started the timer
    // again.
    QCOMPARE(ticks.steps.size(), 10);
    QVERIFY(isRunningState());

    userinput::click(F_Prog->BitBtn3->widget());
    QVERIFY(isStoppedState());
    QCOMPARE(redSteps(), QList<int>{10});
    QVERIFY(program_->errors.messages().isEmpty());
}

void CycleRunnerTest::closingWhileRunningStopsAndHidesTheDisplay_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Fermer") << false;
    QTest::newRow("title bar close box") << true;
}

void CycleRunnerTest::closingWhileRunningStopsAndHidesTheDisplay()
{
    QFETCH(bool, closeBox);
    openExercise();
    program(4);
    TickRecorder ticks;
    userinput::click(F_Prog->BitBtn2->widget());
    QTRY_VERIFY_WITH_TIMEOUT(ticks.steps.size() >= 3, 2000);

    if (closeBox)
        F_Prog->widget()->close();
    else
        userinput::click(F_Prog->BitBtn1->widget());
    // Both ways of closing must leave the same state: the two windows hidden, the timer off and
    // the loop flag cleared.
    QVERIFY(!F_Prog->isVisible());
    QVERIFY(!F_simul->isVisible());
    QVERIFY(!F_Prog->Timer1->isEnabled());
    QVERIFY(!boucle);
    QVERIFY(isStoppedState());
    const int stoppedAt = etape;
    const qsizetype seen = ticks.steps.size();
    QTest::qWait(50);
    QCOMPARE(ticks.steps.size(), seen);

    // Opened again: stopped, all off, and the field of the last step still red.
    openExercise();
    QVERIFY(F_simul->isVisible());
    QCOMPARE(shownCode(), 0);
    QVERIFY(isStoppedState());
    QCOMPARE(redSteps(), QList<int>{stoppedAt});
}

void CycleRunnerTest::missingPictureAtStepTwoStallsInTheRunningState()
{
    openExercise();
    program(2);
    F_Prog->valueField(1)->setValue(1); // the top bar: "1.BMP"
    F_Prog->valueField(2)->setValue(2); // the upper right bar: "1v.BMP"
    // Removed once the exercise is open, so that the failure comes at the tick that starts step 2
    // and not during the opening.
    program_->folder.remove(QStringLiteral("1v.BMP"));
    TickRecorder ticks;

    userinput::click(F_Prog->BitBtn4->widget());
    QTRY_VERIFY_WITH_TIMEOUT(!program_->errors.messages().isEmpty(), 2000);
    QCOMPARE(program_->errors.messages(), QStringList{"Impossible d'ouvrir le fichier 1v.BMP."});
    QCOMPARE(etape, 2);
    // The step, the value and the highlight have already moved to step 2 when the load fails,
    // while the timer has not been started again. This is why the run neither goes on nor repeats
    // the message.
    QCOMPARE(valeur, 2);
    QVERIFY(!F_Prog->Timer1->isEnabled());
    QVERIFY(isRunningState());
    QCOMPARE(redSteps(), QList<int>{2});
    // The failed segment keeps its old picture; the top bar was not reached.
    QCOMPARE(shownCode(), 1);

    QTest::qWait(50);
    QCOMPARE(program_->errors.messages().size(), 1);
    userinput::click(F_Prog->BitBtn3->widget());
    QVERIFY(isStoppedState());
}

void CycleRunnerTest::missingPictureWhileShowingStillShowsTheWindow()
{
    // Removed before the opening, whose reset loads the unlit side bars from this file. The error
    // is reported, yet both windows open and the count is set to 10.
    program_->folder.remove(QStringLiteral("0v.BMP"));
    openExercise();
    QVERIFY(F_Prog->isVisible());
    QVERIFY(F_simul->isVisible());
    QCOMPARE(program_->errors.messages(), QStringList{"Impossible d'ouvrir le fichier 0v.BMP."});
    QCOMPARE(nbetapes, 10);
}

void CycleRunnerTest::refusedTimerReportsNotEnoughTimers()
{
    // A thread without an event loop has no timers to give.
    QString message;
    // Starts as true, so that the final check passes only if the worker has really read false from
    // the timer.
    bool enabled = true;
    std::thread worker([&] {
        tk::Timer timer;
        timer.setInterval(10);
        // Caught inside the worker because an exception that leaves the function of a std::thread
        // ends the whole process.
        try {
            timer.setEnabled(true);
        } catch (const tk::Error &error) {
            message = error.text();
        }
        enabled = timer.isEnabled();
    });
    // The worker writes to locals of this function, so they may be read only after the join.
    worker.join();
    QCOMPARE(message, QStringLiteral("Pas assez de timers disponibles"));
    QVERIFY(!enabled);
}

// Supplies main with an application object and runs the private slots in order. The .moc file is
// included after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(CycleRunnerTest)
#include "test_cycle_runner.moc"
