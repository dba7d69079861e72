// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The cycle programmer as an editor: its controls as designed, the step rows following the
// number of steps, the keyboard, and the statement and print buttons.
#include "cycle/U_prog.h"
#include "display/U_simul.h"
#include "printing/U_imp.h"
#include "shell/U_une.h"
#include "statement/U_enonce.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Colors.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The same small language as the spin edit's own tests: "^A" selects the field's text,
// "type:TEXT" types, "leave" tabs to the next control; other words are keys.
void act(tk::SpinEdit *field, const QStringList &actions)
{
    // Keys go to the window and reach whichever control has the focus; the field only serves to
    // find that window. The caller must therefore focus the field first, and after "leave" further
    // actions would go to the next control.
    QWidget *window = field->widget()->window();
    // The actions run strictly in order. The prefix "type:" is five characters long, so mid(5) is
    // the text to type. An unknown word records a failure and returns from this helper, but the
    // calling test still carries on.
    for (const QString &action : actions) {
        if (action == QLatin1String("^A"))
            userinput::key(window, Qt::Key_A, Qt::ControlModifier);
        else if (action.startsWith(QLatin1String("type:")))
            userinput::type(window, action.mid(5));
        else if (action == QLatin1String("leave"))
            userinput::key(window, Qt::Key_Tab);
        else if (action == QLatin1String("Backspace"))
            userinput::key(window, Qt::Key_Backspace);
        else if (action == QLatin1String("Up"))
            userinput::key(window, Qt::Key_Up);
        else if (action == QLatin1String("Down"))
            userinput::key(window, Qt::Key_Down);
        else
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }
}

// A row counts as shown when all four of its controls are visible. This is not the opposite of
// rowHidden(): a row with some controls visible is neither, and shownRows() relies on that. Steps
// run from 1 to 10.
bool rowShown(int step)
{
    return F_Prog->stepPanel(step)->isVisible() && F_Prog->delayLabel(step)->isVisible() &&
           F_Prog->valueField(step)->isVisible() && F_Prog->delayField(step)->isVisible();
}

bool rowHidden(int step)
{
    return !F_Prog->stepPanel(step)->isVisible() && !F_Prog->delayLabel(step)->isVisible() &&
           !F_Prog->valueField(step)->isVisible() && !F_Prog->delayField(step)->isVisible();
}

// How many rows are shown, when the shown ones are exactly the first ones; -1 otherwise.
int shownRows()
{
    // Counts from the top until a row is not fully shown; testing shown < 10 first keeps it from
    // asking for an eleventh row. With rows 1 to 4 and 6 visible it stops at 4, finds row 5 hidden
    // and row 6 not, and returns -1.
    int shown = 0;
    while (shown < 10 && rowShown(shown + 1))
        ++shown;
    for (int step = shown + 1; step <= 10; ++step) {
        if (!rowHidden(step))
            return -1;
    }
    return shown;
}

QColor background(const tk::SpinEdit *field)
{
    return field->fieldColor();
}

// Labels take their text colour from the WindowText role, whereas the editors inside the spin
// fields are checked through the Text role.
QColor textColor(const tk::Control *control)
{
    return control->widget()->palette().color(QPalette::WindowText);
}

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each test function and each
// data row, so a row does not see the values typed by the one before. The tests reach the windows
// and the state of the cycle (nbetapes, etape, boucle, exercice) through globals, and use them
// only between init() and cleanup().
class CycleEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowAsDesigned();
    void stepRowsStandWhereDesigned_data();
    void stepRowsStandWhereDesigned();
    void rightColumnStandsWhereDesigned_data();
    void rightColumnStandsWhereDesigned();
    void firstOpeningFocusesRunOnceWhichEnterPresses();
    void rowsFollowTheNumberOfSteps_data();
    void rowsFollowTheNumberOfSteps();
    void hiddenRowsKeepTheirValues();
    void theCycleSurvivesClosingAndAnotherExercise();
    void accessKeysWorkFromAFieldButNotOnDisabledButtons();
    void statementButtonLoadsTheExercisesFile_data();
    void statementButtonLoadsTheExercisesFile();
    void missingStatementChangesNothing();
    void printButtonPreselectsTheExercise_data();
    void printButtonPreselectsTheExercise();

private:
    void openExercise(int number);

    // Owns the program under test for the length of one test. The tests also use it to write or
    // remove statement files and to read the error messages collected.
    std::unique_ptr<ProgramFixture> program_;
};

void CycleEditorTest::initTestCase()
{
    // Fixes the default locale before the first fixture is built, so that the language and number
    // format of the machine do not influence the tests.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void CycleEditorTest::init()
{
    // The new fixture is built before the pointer is assigned. cleanup() has already emptied it by
    // then, so two fixtures do not exist at the same time.
    program_ = std::make_unique<ProgramFixture>();
}

void CycleEditorTest::cleanup()
{
    program_.reset();
}

// Opens the programmer as a user would, from the main window. The number must be 1 to 4, as it
// indexes the array without a check. A failed check here ends only this helper; the calling test
// goes on with the failure recorded.
void CycleEditorTest::openExercise(int number)
{
    // The button names do not follow the exercise numbers: exercise 1 is SpeedButton2, and
    // exercises 2 to 4 are SpeedButton8 to SpeedButton10.
    tk::PictureButton *const buttons[] = {F_une->SpeedButton2, F_une->SpeedButton8,
                                          F_une->SpeedButton9, F_une->SpeedButton10};
    F_une->showMaximized();
    userinput::click(buttons[number - 1]->widget());
    QVERIFY(F_Prog->isVisible());
    // Focus and key tests need the window to be active, and activation may arrive some time after
    // the window becomes visible.
    QVERIFY(QTest::qWaitForWindowActive(F_Prog->widget()));
}

// Looks at the window before an exercise has been opened. That is why nbetapes is still 0 here,
// whereas the tests that open an exercise find 10.
void CycleEditorTest::windowAsDesigned()
{
    QCOMPARE(F_Prog->caption(), QStringLiteral("Cycle avec temporisations"));
    QCOMPARE(F_Prog->widget()->pos(), QPoint(6, 16));
    QCOMPARE(F_Prog->widget()->palette().color(QPalette::Window), tk::color::aqua);
    QCOMPARE(F_Prog->font().pixelSize(), 13);
    QCOMPARE(F_Prog->GroupBox1->caption(), QStringLiteral("Etapes du cycle"));
    QCOMPARE(F_Prog->GroupBox1->bounds(), QRect(0, 0, 201, 681));
    QVERIFY(!F_Prog->Timer1->isEnabled());
    QCOMPARE(nbetapes, 0);
    QCOMPARE(F_Prog->defaultButton(), F_Prog->BitBtn4);
}

void CycleEditorTest::stepRowsStandWhereDesigned_data()
{
    QTest::addColumn<int>("step");
    for (int step = 1; step <= 10; ++step)
        QTest::addRow("step %d", step) << step;
}

void CycleEditorTest::stepRowsStandWhereDesigned()
{
    QFETCH(int, step);
    // Rows repeat every 64 pixels. For step 3 the offset is 128, which puts the panel at y 160,
    // the value at 156, the delay at 192 and its label at 194. For step 10 it is 576, and the
    // delay field ends at 640 + 28 = 668, inside the 681 pixels of the group box.
    const int d = 64 * (step - 1);
    tk::Panel *panel = F_Prog->stepPanel(step);
    QCOMPARE(panel->bounds(), QRect(16, 32 + d, 25, 25));
    QCOMPARE(panel->caption(), QString::number(step));
    QCOMPARE(panel->color(), tk::color::white);

    tk::SpinEdit *value = F_Prog->valueField(step);
    QCOMPARE(value->bounds(), QRect(48, 28 + d, 73, 32));
    QCOMPARE(value->minValue(), 0);
    QCOMPARE(value->maxValue(), 255);
    QCOMPARE(value->text(), QStringLiteral("0"));
    QCOMPARE(background(value), tk::color::white);
    QCOMPARE(value->editor()->palette().color(QPalette::Text), tk::color::fuchsia);
    QCOMPARE(value->font().pixelSize(), 19);
    QVERIFY(value->font().bold());

    tk::Label *label = F_Prog->delayLabel(step);
    QCOMPARE(label->bounds(), QRect(16, 66 + d, 105, 24));
    QCOMPARE(label->caption(), QStringLiteral("Temporisation"));
    QCOMPARE(textColor(label), tk::color::blue);
    QCOMPARE(label->font().pixelSize(), 16);

    tk::SpinEdit *delay = F_Prog->delayField(step);
    QCOMPARE(delay->bounds(), QRect(128, 64 + d, 65, 28));
    QCOMPARE(delay->minValue(), 0);
    QCOMPARE(delay->maxValue(), 10);
    QCOMPARE(delay->text(), QStringLiteral("0"));
    QCOMPARE(delay->editor()->palette().color(QPalette::Text), tk::color::blue);
    QCOMPARE(delay->font().pixelSize(), 16);

    // The designer's names are the same controls.
    const tk::SpinEdit *named[] = {F_Prog->SpinEdit1, F_Prog->SpinEdit2, F_Prog->SpinEdit3,
                                   F_Prog->SpinEdit4, F_Prog->SpinEdit5, F_Prog->SpinEdit6,
                                   F_Prog->SpinEdit7, F_Prog->SpinEdit8, F_Prog->SpinEdit9,
                                   F_Prog->SpinEdit10};
    const tk::SpinEdit *namedDelays[] = {F_Prog->SpinEdit21, F_Prog->SpinEdit22, F_Prog->SpinEdit23,
                                         F_Prog->SpinEdit24, F_Prog->SpinEdit25, F_Prog->SpinEdit26,
                                         F_Prog->SpinEdit27, F_Prog->SpinEdit28, F_Prog->SpinEdit29,
                                         F_Prog->SpinEdit30};
    // The label numbers have gaps, so the order in this array is what ties a label to its step:
    // step 2 has Label5 and step 4 has Label14. A label put in the wrong place fails for that
    // step.
    const tk::Label *namedLabels[] = {
        F_Prog->Label1,  F_Prog->Label5,  F_Prog->Label6,  F_Prog->Label14, F_Prog->Label15,
        F_Prog->Label16, F_Prog->Label19, F_Prog->Label20, F_Prog->Label21, F_Prog->Label22};
    // These compare pointers, so they prove that both ways of access lead to the same object and
    // not merely to one that looks alike. The arrays start at 0 and the steps at 1.
    QCOMPARE(named[step - 1], value);
    QCOMPARE(namedDelays[step - 1], delay);
    QCOMPARE(namedLabels[step - 1], label);
}

// An ampersand in a caption marks the access key, so these texts also fix the Alt keys that
// another test presses. Visible and focusable are separate columns because they do not go
// together: SpeedButton1 is shown but takes no focus, while SpeedButton2 is hidden and could take
// it.
void CycleEditorTest::rightColumnStandsWhereDesigned_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("focusable");
    QTest::newRow("BitBtn6") << "BitBtn6" << QRect(216, 202, 161, 35) << "&TRAVAIL A FAIRE" << true
                             << true;
    QTest::newRow("BitBtn4") << "BitBtn4" << QRect(216, 245, 161, 35) << "Exécuter une fois" << true
                             << true;
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(216, 295, 161, 35) << "Exécuter en &boucle"
                             << true << true;
    QTest::newRow("BitBtn3") << "BitBtn3" << QRect(216, 346, 161, 35) << "&Stopper l'exécution"
                             << true << true;
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(216, 391, 161, 35)
                                  << "Eteindre segments" << true << false;
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(216, 447, 161, 35)
                                  << "Imprimer résultats" << false << true;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(216, 498, 161, 35) << "&Fermer" << true << true;
}

void CycleEditorTest::rightColumnStandsWhereDesigned()
{
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    QFETCH(QString, caption);
    QFETCH(bool, visible);
    QFETCH(bool, focusable);
    // Translates the name in the data row into the control. at() throws for a name missing from
    // the map, so a new row needs an entry here as well.
    const std::map<QString, tk::Button *> buttons = {{"BitBtn6", F_Prog->BitBtn6},
                                                     {"BitBtn4", F_Prog->BitBtn4},
                                                     {"BitBtn2", F_Prog->BitBtn2},
                                                     {"BitBtn3", F_Prog->BitBtn3},
                                                     {"SpeedButton1", F_Prog->SpeedButton1},
                                                     {"SpeedButton2", F_Prog->SpeedButton2},
                                                     {"BitBtn1", F_Prog->BitBtn1}};
    tk::Button *button = buttons.at(control);
    // The exercise is opened before the button is examined, so the values are those a user finds
    // on first opening.
    openExercise(1);
    QCOMPARE(button->bounds(), bounds);
    QCOMPARE(button->caption(), caption);
    QCOMPARE(button->isVisible(), visible);
    QCOMPARE(button->widget()->focusPolicy() != Qt::NoFocus, focusable);

    // These checks do not depend on the row and are repeated for each button. The field holds 10
    // after opening, which is also its maximum.
    QCOMPARE(F_Prog->Label18->caption(), QStringLiteral("Nombre d'étapes"));
    QCOMPARE(F_Prog->Label18->bounds().topLeft(), QPoint(224, 16));
    QCOMPARE(F_Prog->SpinEdit11->bounds(), QRect(264, 48, 73, 32));
    QCOMPARE(background(F_Prog->SpinEdit11), tk::color::yellow);
    QCOMPARE(F_Prog->SpinEdit11->minValue(), 2);
    QCOMPARE(F_Prog->SpinEdit11->maxValue(), 10);
    QCOMPARE(F_Prog->SpinEdit11->text(), QStringLiteral("10"));
}

void CycleEditorTest::firstOpeningFocusesRunOnceWhichEnterPresses()
{
    openExercise(2);
    QCOMPARE(QApplication::focusWidget(), F_Prog->BitBtn4->widget());
    QVERIFY(F_Prog->BitBtn4->isEnabled() && !F_Prog->BitBtn3->isEnabled());
    // Gives step 1 a delay of a second. Without it the cycle could move on, or finish, before the
    // checks on the buttons and on etape below.
    F_Prog->delayField(1)->setValue(1);

    // Enter in a field is refused there and does not reach the default button.
    F_Prog->SpinEdit11->editor()->setFocus();
    userinput::key(F_Prog->widget(), Qt::Key_Return);
    QVERIFY(F_Prog->BitBtn4->isEnabled());

    // The focus now moves from the field to the button, so the same key that was refused above
    // starts the run.
    F_Prog->BitBtn4->widget()->setFocus();
    userinput::key(F_Prog->widget(), Qt::Key_Return);
    QVERIFY(!F_Prog->BitBtn4->isEnabled());
    QCOMPARE(etape, 1);
    // The focus follows the buttons that take over, never landing on "&Fermer".
    QCOMPARE(QApplication::focusWidget(), F_Prog->BitBtn3->widget());
    // Enter goes to the stop button, which received the focus when the run began. It ends the run
    // and hands the focus back. Had the focus landed on the closing button instead, this key would
    // have closed the window, which the visibility check below would show.
    userinput::key(F_Prog->widget(), Qt::Key_Return);
    QVERIFY(F_Prog->BitBtn4->isEnabled());
    QVERIFY(F_Prog->isVisible());
    QCOMPARE(QApplication::focusWidget(), F_Prog->BitBtn4->widget());
    QVERIFY(program_->errors.messages().isEmpty());
}

void CycleEditorTest::rowsFollowTheNumberOfSteps_data()
{
    // The expectations come in two halves, because the rows and nbetapes react while the text is
    // still being typed, and the field corrects its text only when it is left.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("rowsWhileTyping");
    QTest::addColumn<int>("stepsWhileTyping");
    QTest::addColumn<QString>("textAfterLeaving");
    QTest::addColumn<int>("stepsAfterLeaving");

    QTest::newRow("2") << QStringList{"^A", "type:2"} << 2 << 2 << "2" << 2;
    QTest::newRow("10 down to 5 by keys")
        << QStringList{"Down", "Down", "Down", "Down", "Down"} << 5 << 5 << "5" << 5;
    QTest::newRow("back up to 10") << QStringList{"^A", "type:3", "Up"} << 4 << 4 << "4" << 4;
    // An empty field counts as 2 steps, and leaving it does not fill in a number.
    QTest::newRow("empty") << QStringList{"^A", "Backspace"} << 2 << 2 << "" << 2;
    // While the text is 1, nbetapes follows it down to 1 but the rows stop at 2. Leaving the field
    // raises the text to its minimum, and nbetapes with it.
    QTest::newRow("1") << QStringList{"^A", "type:1"} << 2 << 1 << "2" << 2;
    QTest::newRow("0") << QStringList{"^A", "type:0"} << 2 << 0 << "2" << 2;
    // The opposite end: nbetapes reaches 15 while the rows stop at 10, until leaving the field
    // brings both to 10.
    QTest::newRow("15") << QStringList{"^A", "type:15"} << 10 << 15 << "10" << 10;
    // Text that is not a whole number counts as 2 steps and, unlike a number out of range, is left
    // as typed.
    QTest::newRow("1,5") << QStringList{"^A", "type:1,5"} << 2 << 2 << "1,5" << 2;
}

void CycleEditorTest::rowsFollowTheNumberOfSteps()
{
    QFETCH(QStringList, actions);
    QFETCH(int, rowsWhileTyping);
    QFETCH(int, stepsWhileTyping);
    QFETCH(QString, textAfterLeaving);
    QFETCH(int, stepsAfterLeaving);

    openExercise(1);
    QCOMPARE(shownRows(), 10);
    QCOMPARE(nbetapes, 10);
    // act() sends its keys to the focused control, so the field must have the focus before the
    // actions start.
    F_Prog->SpinEdit11->editor()->setFocus();
    act(F_Prog->SpinEdit11, actions);
    // Rows and steps are compared separately since they differ for out-of-range input: typing 15
    // shows 10 rows with nbetapes at 15.
    QCOMPARE(shownRows(), rowsWhileTyping);
    QCOMPARE(nbetapes, stepsWhileTyping);

    // Tab moves the focus away, which is the moment when the field brings a number into its range.
    act(F_Prog->SpinEdit11, {QStringLiteral("leave")});
    QVERIFY(!F_Prog->SpinEdit11->editor()->hasFocus());
    QCOMPARE(F_Prog->SpinEdit11->text(), textAfterLeaving);
    QCOMPARE(nbetapes, stepsAfterLeaving);
    QCOMPARE(shownRows(), std::clamp(stepsAfterLeaving, 2, 10));
}

void CycleEditorTest::hiddenRowsKeepTheirValues()
{
    openExercise(1);
    F_Prog->valueField(7)->setValue(77);
    F_Prog->delayField(7)->setValue(3);
    // Setting the value from code updates the rows at once, with no need to leave the field. Row 7
    // is then hidden, and its two values must still be there when 10 rows return.
    F_Prog->SpinEdit11->setValue(5);
    QCOMPARE(shownRows(), 5);
    F_Prog->SpinEdit11->setValue(10);
    QCOMPARE(shownRows(), 10);
    QCOMPARE(F_Prog->valueField(7)->text(), QStringLiteral("77"));
    QCOMPARE(F_Prog->delayField(7)->text(), QStringLiteral("3"));
}

void CycleEditorTest::theCycleSurvivesClosingAndAnotherExercise()
{
    openExercise(1);
    F_Prog->valueField(1)->setValue(63);
    F_Prog->delayField(4)->setValue(2);
    F_Prog->SpinEdit11->setValue(4);
    // Closing the programmer takes the simulation window away too, so both are checked.
    userinput::click(F_Prog->BitBtn1->widget());
    QVERIFY(!F_Prog->isVisible());
    QVERIFY(!F_simul->isVisible());

    // Opening another exercise changes exercice but keeps the programmed cycle. The 4 rows come
    // from the number left in the field; they would be 10 if opening reset it.
    openExercise(3);
    QCOMPARE(exercice, 3);
    QCOMPARE(F_Prog->valueField(1)->text(), QStringLiteral("63"));
    QCOMPARE(F_Prog->delayField(4)->text(), QStringLiteral("2"));
    QCOMPARE(F_Prog->SpinEdit11->text(), QStringLiteral("4"));
    QCOMPARE(shownRows(), 4);
    QVERIFY(!F_Prog->SpeedButton2->isVisible());
}

void CycleEditorTest::accessKeysWorkFromAFieldButNotOnDisabledButtons()
{
    openExercise(1);
    // Step 2 holds the cycle for a second, long enough to try the keys on it.
    F_Prog->SpinEdit11->setValue(2);
    F_Prog->delayField(2)->setValue(1);
    QWidget *window = F_Prog->widget();
    // The focus is put in a field on purpose: Alt with a letter must reach the button from there,
    // and must not alter the field's text, which is checked further down.
    F_Prog->valueField(2)->editor()->setFocus();

    // Alt+B belongs to the button that runs the cycle in a loop; boucle records that the loop is
    // on.
    userinput::key(window, Qt::Key_B, Qt::AltModifier);
    QVERIFY(boucle);
    QVERIFY(!F_Prog->BitBtn2->isEnabled());
    // Step 1 has no delay, so step 2 should come well within the 500 ms allowed. It then lasts a
    // second, which leaves time to press the key again before the loop returns to step 1.
    QTRY_COMPARE_WITH_TIMEOUT(etape, 2, 500);
    // A disabled button does not answer: the loop is not started again from step 1.
    userinput::key(window, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(etape, 2);
    QCOMPARE(F_Prog->valueField(2)->text(), QStringLiteral("0"));

    // Alt+S is the stop button's key. Stopping must clear the loop flag, enable the loop button
    // again and halt the timer, or the cycle would go on by itself.
    userinput::key(window, Qt::Key_S, Qt::AltModifier);
    QVERIFY(!boucle);
    QVERIFY(F_Prog->BitBtn2->isEnabled());
    QVERIFY(!F_Prog->Timer1->isEnabled());

    userinput::key(window, Qt::Key_T, Qt::AltModifier);
    QVERIFY(F_Enonce->isVisible());
    QCOMPARE(F_Enonce->caption(), QStringLiteral("Exercice 1 - Cycle temporisé"));

    // Back to the programmer, which the statement window has covered.
    F_Prog->show();
    QVERIFY(QTest::qWaitForWindowActive(F_Prog->widget()));
    F_Prog->delayField(1)->editor()->setFocus();
    userinput::key(window, Qt::Key_F, Qt::AltModifier);
    QVERIFY(!F_Prog->isVisible());
    QVERIFY(program_->errors.messages().isEmpty());
}

void CycleEditorTest::statementButtonLoadsTheExercisesFile_data()
{
    // The file names do not follow one pattern: exercise 4 uses TRAV1.TXT, not a name ending in
    // 14. With exercise 0 there is no file to load.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("file");
    QTest::newRow("exercise 1") << 1 << "TRAV11.TXT";
    QTest::newRow("exercise 2") << 2 << "TRAV12.TXT";
    QTest::newRow("exercise 3") << 3 << "TRAV13.TXT";
    QTest::newRow("exercise 4") << 4 << "TRAV1.TXT";
    QTest::newRow("no exercise") << 0 << "";
}

void CycleEditorTest::statementButtonLoadsTheExercisesFile()
{
    QFETCH(int, number);
    QFETCH(QString, file);
    // All four files are written for every row, each naming itself, so the text loaded shows which
    // one was chosen. Byte E9 is é in Latin-1, which the expected "début" requires to be decoded.
    // The literal is split after it because b is a hexadecimal digit and would otherwise be taken
    // into the escape.
    for (const char *name : {"TRAV11.TXT", "TRAV12.TXT", "TRAV13.TXT", "TRAV1.TXT"})
        program_->folder.write(QLatin1String(name), QByteArray("Lu dans ") + name +
                                                        "\r\nd\xe9"
                                                        "but");
    // Known text from before the click, so that the row without an exercise can show that the memo
    // was left alone.
    F_Enonce->Memo1->setLines({QStringLiteral("avant")});
    // Set directly, without opening the programmer, since the button's handler goes by this
    // global. It also allows 0, which openExercise() cannot take.
    exercice = number;

    F_Prog->BitBtn6->click();
    const QStringList expected =
        file.isEmpty() ? QStringList{QStringLiteral("avant")}
                       : QStringList{QStringLiteral("Lu dans ") + file, QStringLiteral("début")};
    QCOMPARE(F_Enonce->Memo1->lines(), expected);
    // The caption follows the number even when no file is loaded, so exercise 0 gives "Exercice 0
    // - Cycle temporisé" and the window still opens.
    QCOMPARE(F_Enonce->caption(), QStringLiteral("Exercice %1 - Cycle temporisé").arg(number));
    QVERIFY(F_Enonce->isVisible());
    QVERIFY(program_->errors.messages().isEmpty());
}

void CycleEditorTest::missingStatementChangesNothing()
{
    program_->folder.remove(QStringLiteral("TRAV12.TXT"));
    exercice = 2;
    F_Prog->BitBtn6->click();
    // Exactly one message is expected. The window staying closed with its designed caption shows
    // that a failed load stops the handler before it changes the caption or shows the window.
    QCOMPARE(program_->errors.messages(),
             QStringList{"Impossible d'ouvrir le fichier TRAV12.TXT."});
    QVERIFY(!F_Enonce->isVisible());
    QCOMPARE(F_Enonce->caption(), QStringLiteral("Travail à faire"));
}

void CycleEditorTest::printButtonPreselectsTheExercise_data()
{
    // The item is the exercise number less 1, as the radio group counts from 0. For number 0 the
    // expected item is the one the test selects beforehand.
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("item");
    QTest::newRow("exercise 1") << 1 << 0;
    QTest::newRow("exercise 2") << 2 << 1;
    QTest::newRow("exercise 3") << 3 << 2;
    QTest::newRow("exercise 4") << 4 << 3;
    QTest::newRow("no exercise keeps the selection") << 0 << 1;
}

void CycleEditorTest::printButtonPreselectsTheExercise()
{
    QFETCH(int, number);
    QFETCH(int, item);
    F_imp->RadioGroup1->setItemIndex(1);
    exercice = number;
    // Starting values that fail the checks below, in case the timer does not run while the print
    // window is open.
    int shownItem = -1;
    bool modal = false;
    // Must be set up before the click handler runs, because the modal window holds the handler
    // until it is closed. The timer fires inside that wait, notes what is shown and closes the
    // window; without the close the test would hang. The captured locals are still alive then, as
    // the function has not returned.
    QTimer::singleShot(50, [&] {
        modal = F_imp->isModal() && F_imp->isVisible();
        shownItem = F_imp->RadioGroup1->itemIndex();
        F_imp->close();
    });
    // The button is never visible; its handler runs as a click would run it.
    tk::Application::instance().dispatch([] { F_Prog->SpeedButton2Click(); });
    QVERIFY(modal);
    QCOMPARE(shownItem, item);
    // Shows that the window was closed by the timer and that the handler has not opened it again.
    QVERIFY(!F_imp->isVisible());
}

QTEST_MAIN(CycleEditorTest)
#include "test_cycle_editor.moc"
