// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The segment lesson: its window as designed, the value the ticked boxes make, the display it
// draws, and what opening and closing keep or reset.
#include "cycle/U_prog.h"
#include "display/U_simul.h"
#include "lesson/U_manuel.h"
#include "shell/U_une.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Colors.h"
#include "toolkit/Font.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

// Operates the lesson through simulated clicks and keys, then compares three things that must
// agree: the ticked boxes, the value they make, and the pictures on the display window. Bit n of
// the value stands for segment n, and the display is read back as a string of eight letters,
// segment 0 first, by comparing its pictures with the shipped files. The windows and the value are
// globals, so the program is built afresh before each test and torn down after it. Later tests
// remove picture files to see how far a redraw gets before it fails.
const char *const unlitFile[8] = {"0.BMP",  "0v.BMP", "0v.BMP", "0.BMP",
                                  "0v.BMP", "0v.BMP", "0.BMP",  "vir0.BMP"};
// Indexed by segment like the table above. Segments 1, 2, 4 and 5 share one picture, 0, 3 and 6
// another, and 7 has its own, so removing one file affects several segments.
const char *const litFile[8] = {"1.BMP",  "1v.BMP", "1v.BMP", "1.BMP",
                                "1v.BMP", "1v.BMP", "1.BMP",  "vir1.BMP"};

// Reads the shipped original, not the copy in the test's folder, so the expected pictures are
// still there after a test has removed a file from that folder.
QImage shippedPicture(const char *file)
{
    return tk::Image::decodeBitmap(TempDir::shippedFile(QString::fromLatin1(file)));
}

// The display, segment 0 first: 'L' lit, 'u' unlit, '-' no picture, '?' anything else.
QString displayState()
{
    // Looks only at the pictures held by the controls, so it also works while the display window
    // is hidden. The null case comes first: a segment that has never been drawn matches neither
    // file.
    QString state;
    for (int segment = 0; segment < 8; ++segment) {
        const QImage shown = F_simul->segmentImage(segment)->picture();
        if (shown.isNull())
            state += QLatin1Char('-');
        else if (shown == shippedPicture(litFile[segment]))
            state += QLatin1Char('L');
        else if (shown == shippedPicture(unlitFile[segment]))
            state += QLatin1Char('u');
        else
            state += QLatin1Char('?');
    }
    return state;
}

// Turns a value into the string the display should give. For 6, bits 1 and 2 are set, and the
// result is "uLLuuuuu".
QString stateOf(int litMask)
{
    QString state;
    for (int segment = 0; segment < 8; ++segment)
        state += QLatin1Char(litMask & (1 << segment) ? 'L' : 'u');
    return state;
}

// Box numbers start at 1 and segments at 0, so segment 0 is CheckBox1. The segment must lie
// between 0 and 7. The array is filled at each call because the lesson window is a new one in each
// test.
tk::CheckBox *box(int segment)
{
    tk::CheckBox *const boxes[] = {F_manuel->CheckBox1, F_manuel->CheckBox2, F_manuel->CheckBox3,
                                   F_manuel->CheckBox4, F_manuel->CheckBox5, F_manuel->CheckBox6,
                                   F_manuel->CheckBox7, F_manuel->CheckBox8};
    return boxes[segment];
}

// Goes through the main window's button, as a user would, and serves for reopening as well as for
// the first opening.
void openLessonFromTheMenu()
{
    F_une->showMaximized();
    userinput::click(F_une->SpeedButton1->widget());
}

} // namespace

class LessonTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowAsDesigned();
    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void checkBoxesAsDesigned_data();
    void checkBoxesAsDesigned();
    void taskTextIsTheTenLines();
    void tabOrderRunsThroughTheBoxesThenTheButtonAndTheText();
    void firstOpeningShowsEverythingAtZero();
    void tickingBoxes_data();
    void tickingBoxes();
    void spaceBarAndCaptionTickToo();
    void closeAndReopenKeepsTheBoxesButNotTheDisplay();
    void everyWayOfClosingHidesTheDisplay_data();
    void everyWayOfClosingHidesTheDisplay();
    void lessonButtonOnAnOpenLessonResetsNothing();
    void displayClosedByItsOwnButtonStaysHidden();
    void closingTheLessonHidesTheProgrammersDisplayToo();
    void missingPictureWhileOpening();
    void missingPictureOnAClick();

private:
    // Held by pointer so that the whole program can be destroyed and rebuilt between tests.
    std::unique_ptr<ProgramFixture> program_;
};

void LessonTest::init()
{
    program_ = std::make_unique<ProgramFixture>();
}

// Qt Test calls this after a failed test too. Releasing the program here means the old one is gone
// before init() builds the next; assigning over it would construct the new one first, with both
// alive for a moment.
void LessonTest::cleanup()
{
    program_.reset();
}

void LessonTest::windowAsDesigned()
{
    QCOMPARE(F_manuel->caption(), QStringLiteral("Agir sur les segments"));
    QVERIFY(!F_manuel->isVisible());
    QWidget *window = F_manuel->widget();
    QCOMPARE(window->size(), QSize(473, 557));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->pos(), QPoint(3, 25));
    QCOMPARE(window->palette().color(QPalette::Window), tk::color::silver);
    QCOMPARE(F_manuel->font().pixelSize(), 13);
    // Compared with the family makeFont() gives, not with a literal name, so the check holds
    // whatever family the toolkit uses for it.
    QCOMPARE(F_manuel->font().family(), tk::makeFont(QStringLiteral("System"), 13).family());
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(valeurmanuel, std::int16_t(0));
}

// Places are relative to the parent: Label1 at (208, 37) falls inside the 305 by 89 panel. Memo1
// fills the bottom of the window, since 296 + 261 = 557, the window's height.
void LessonTest::controlsAsDesigned_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("caption");
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(8, 8, 217, 177) << "Allumer les segments";
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(288, 64, 153, 65) << "&Fermer";
    QTest::newRow("Panel1") << "Panel1" << QRect(8, 192, 305, 89) << "   Valeur obtenue :";
    QTest::newRow("Label1") << "Label1" << QRect(208, 37, 49, 25) << "0";
    QTest::newRow("Memo1") << "Memo1" << QRect(0, 296, 473, 261) << QString();
}

void LessonTest::controlsAsDesigned()
{
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    QFETCH(QString, caption);
    // Pairs each control with its caption, read separately because the common base pointer is used
    // only for place, font and colour. The text area has no caption and gets an empty one. A row
    // naming a control that is not in the map would make at() throw.
    const std::map<QString, std::pair<tk::Control *, QString>> controls = {
        {"GroupBox1", {F_manuel->GroupBox1, F_manuel->GroupBox1->caption()}},
        {"BitBtn2", {F_manuel->BitBtn2, F_manuel->BitBtn2->caption()}},
        {"Panel1", {F_manuel->Panel1, F_manuel->Panel1->caption()}},
        {"Label1", {F_manuel->Label1, F_manuel->Label1->caption()}},
        {"Memo1", {F_manuel->Memo1, QString()}}};
    const auto &[widget, shownCaption] = controls.at(control);
    F_manuel->show();
    QCOMPARE(widget->bounds(), bounds);
    QCOMPARE(shownCaption, caption);

    const QFont readout = tk::makeFont(QStringLiteral("Arial"), 19, tk::Bold);
    if (control == "Panel1" || control == "Label1") {
        QCOMPARE(widget->font().family(), readout.family());
        QCOMPARE(widget->font().pixelSize(), 19);
        QVERIFY(widget->font().bold());
        QCOMPARE(widget->widget()->palette().color(QPalette::WindowText), tk::color::red);
        QCOMPARE(widget->color(), tk::color::silver);
    }
    if (control == "Label1")
        QCOMPARE(widget->widget()->parentWidget(), F_manuel->Panel1->widget());
    if (control == "Memo1") {
        QCOMPARE(widget->font().pixelSize(), 19);
        QVERIFY(!widget->font().bold());
        QCOMPARE(widget->widget()->palette().color(QPalette::Text), tk::color::blue);
    }
}

// Places inside the group box, in segment order. The row names follow the box numbers, so
// "CheckBox1" carries segment 0.
void LessonTest::checkBoxesAsDesigned_data()
{
    QTest::addColumn<int>("segment");
    QTest::addColumn<QRect>("bounds");
    const QRect places[8] = {{58, 22, 47, 17},  {98, 56, 47, 17},  {98, 123, 47, 17},
                             {58, 150, 47, 17}, {18, 120, 47, 17}, {18, 59, 50, 17},
                             {58, 93, 39, 17},  {162, 149, 47, 17}};
    for (int segment = 0; segment < 8; ++segment)
        QTest::addRow("CheckBox%d", segment + 1) << segment << places[segment];
}

void LessonTest::checkBoxesAsDesigned()
{
    QFETCH(int, segment);
    QFETCH(QRect, bounds);
    tk::CheckBox *checkBox = box(segment);
    QCOMPARE(checkBox->bounds(), bounds);
    QCOMPARE(checkBox->caption(), QString::number(segment));
    QCOMPARE(checkBox->widget()->parentWidget(), F_manuel->GroupBox1->widget());
    QVERIFY(!checkBox->isChecked());
    // The cast relies on the toolkit's check box being built on a QCheckBox. A third state would
    // have no bit value to stand for.
    QVERIFY(!static_cast<QCheckBox *>(checkBox->widget())->isTristate());
}

// The text is compared exactly, leading and trailing blanks included; the lines holding only
// blanks count towards the ten. It is checked twice, as the control's list of lines and as what
// the editor really shows.
void LessonTest::taskTextIsTheTenLines()
{
    const QStringList expected = {
        "                    TRAVAIL A FAIRE",
        " ",
        "Dans le cadre \"Allumer les segments\", ",
        "essayez de coher les cases",
        "afin de faire afficher un chiffre.",
        "A chaque chiffre allumé correspond une ",
        "valeur numérique.",
        "Essayez d'allumer lles chiffres de 0 à 9 et ",
        "notez les valeurs pour chacun d'eux.",
        "  ",
    };
    QCOMPARE(F_manuel->Memo1->lines(), expected);
    QPlainTextEdit *editor = F_manuel->Memo1->editor();
    QCOMPARE(editor->toPlainText(), expected.join(QLatin1Char('\n')));
    QVERIFY(editor->isReadOnly());
    QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void LessonTest::tabOrderRunsThroughTheBoxesThenTheButtonAndTheText()
{
    F_manuel->show();
    // Without an active window there is no focus widget, and the first comparison would fail for
    // the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(F_manuel->widget()));
    QCOMPARE(QApplication::focusWidget(), box(0)->widget());
    QList<QWidget *> expected;
    for (int segment = 1; segment < 8; ++segment)
        expected << box(segment)->widget();
    // The focus starts on box 0, so the list begins with the next stop and ends with box 0 again:
    // seven boxes, the button, the text and the return make ten Tabs. The last one has to leave
    // the text area instead of being typed into it.
    expected << F_manuel->BitBtn2->widget() << F_manuel->Memo1->widget() << box(0)->widget();
    QList<QWidget *> visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        userinput::key(F_manuel->widget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, expected);
}

void LessonTest::firstOpeningShowsEverythingAtZero()
{
    // No picture is loaded before the lesson opens, which is why an opened display can be told
    // from one that was never drawn.
    QCOMPARE(displayState(), QStringLiteral("--------"));
    openLessonFromTheMenu();
    QVERIFY(F_manuel->isVisible());
    QVERIFY(F_simul->isVisible());
    QCOMPARE(displayState(), stateOf(0));
    QCOMPARE(F_manuel->Label1->caption(), QStringLiteral("0"));
    for (int segment = 0; segment < 8; ++segment)
        QVERIFY(!box(segment)->isChecked());
    QCOMPARE(valeurmanuel, std::int16_t(0));
    QCOMPARE(program_->errors.messages(), QStringList());
}

// The values are sums of powers of two: boxes 1 and 2 give 2 + 4 = 6 in either order. In the last
// row 8 + 32 + 64 - 32 = 72, as the second click on box 5 takes its bit away again.
void LessonTest::tickingBoxes_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("value");
    QTest::newRow("1 and 2: the digit 1") << QList<int>{1, 2} << 6;
    QTest::newRow("2 then 1") << QList<int>{2, 1} << 6;
    QTest::newRow("0, 1 and 2: the digit 7") << QList<int>{0, 1, 2} << 7;
    QTest::newRow("0 to 6: the digit 8") << QList<int>{0, 1, 2, 3, 4, 5, 6} << 127;
    QTest::newRow("all eight") << QList<int>{7, 6, 5, 4, 3, 2, 1, 0} << 255;
    QTest::newRow("7 alone: the point") << QList<int>{7} << 128;
    QTest::newRow("ticked then unticked") << QList<int>{3, 3} << 0;
    QTest::newRow("5 of 3, 5 and 6 unticked") << QList<int>{3, 5, 6, 5} << 72;
}

void LessonTest::tickingBoxes()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, value);
    F_manuel->show();
    for (int segment : clicks)
        userinput::click(box(segment)->widget());
    QCOMPARE(int(valeurmanuel), value);
    QCOMPARE(F_manuel->Label1->caption(), QString::number(value));
    QCOMPARE(displayState(), stateOf(value));
    // Checks the boxes against the bits of the same value, so a click that landed on the wrong box
    // would show here.
    for (int segment = 0; segment < 8; ++segment)
        QCOMPARE(box(segment)->isChecked(), bool(value & (1 << segment)));
    QCOMPARE(program_->errors.messages(), QStringList());
}

// Box 2 adds 4 by the keyboard, then box 3 adds 8 by the mouse, which makes the 12 expected at the
// end.
void LessonTest::spaceBarAndCaptionTickToo()
{
    F_manuel->show();
    QVERIFY(QTest::qWaitForWindowActive(F_manuel->widget()));
    box(2)->widget()->setFocus();
    userinput::key(F_manuel->widget(), Qt::Key_Space);
    QCOMPARE(int(valeurmanuel), 4);
    QCOMPARE(displayState(), stateOf(4));

    // The right-hand end of the "3" box, well past the text.
    QWidget *three = box(3)->widget();
    // Sent to the native window at a point 3 pixels from the box's right edge, so Qt itself has to
    // find the control there. The box must react over its full width, not only on its mark and
    // text.
    QTest::mouseClick(F_manuel->widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      three->mapTo(F_manuel->widget(), QPoint(three->width() - 3, 8)));
    QVERIFY(box(3)->isChecked());
    QCOMPARE(F_manuel->Label1->caption(), QStringLiteral("12"));
    QCOMPARE(displayState(), stateOf(12));
}

// After reopening, the boxes and the caption still say 6 while the value and the display are back
// at 0. The next click brings them together again.
void LessonTest::closeAndReopenKeepsTheBoxesButNotTheDisplay()
{
    openLessonFromTheMenu();
    userinput::click(box(1)->widget());
    userinput::click(box(2)->widget());
    QCOMPARE(F_manuel->Label1->caption(), QStringLiteral("6"));

    userinput::click(F_manuel->BitBtn2->widget());
    QVERIFY(!F_manuel->isVisible());
    QVERIFY(!F_simul->isVisible());

    openLessonFromTheMenu();
    QVERIFY(F_manuel->isVisible());
    QVERIFY(F_simul->isVisible());
    QVERIFY(box(1)->isChecked() && box(2)->isChecked());
    QCOMPARE(F_manuel->Label1->caption(), QStringLiteral("6"));
    QCOMPARE(valeurmanuel, std::int16_t(0));
    QCOMPARE(displayState(), stateOf(0));

    userinput::click(box(0)->widget());
    // The value is made anew from all the boxes: 1 + 2 + 4 = 7. Adding the clicked box to the
    // reset value would have given 1.
    QCOMPARE(F_manuel->Label1->caption(), QStringLiteral("7"));
    QCOMPARE(displayState(), stateOf(7));
}

void LessonTest::everyWayOfClosingHidesTheDisplay_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Fermer") << "Fermer";
    QTest::newRow("Alt+F") << "Alt+F";
    QTest::newRow("close box") << "close box";
}

// The three ways reach the lesson by its button, by the shortcut in the caption "&Fermer", and by
// Qt's close event. Each must hide the display along with the lesson and leave the main window
// open. The shortcut needs the active window waited for above the branches.
void LessonTest::everyWayOfClosingHidesTheDisplay()
{
    QFETCH(QString, how);
    openLessonFromTheMenu();
    QVERIFY(QTest::qWaitForWindowActive(F_manuel->widget()));
    if (how == "Fermer")
        userinput::click(F_manuel->BitBtn2->widget());
    else if (how == "Alt+F")
        userinput::key(F_manuel->widget(), Qt::Key_F, Qt::AltModifier);
    else
        F_manuel->widget()->close();
    QVERIFY(!F_manuel->isVisible());
    QVERIFY(!F_simul->isVisible());
    QVERIFY(F_une->isVisible());
}

// Box 6 makes the value 64. The loop then removes the six files named in the two tables, so the
// empty error list proves that the second click on the menu button loaded nothing.
void LessonTest::lessonButtonOnAnOpenLessonResetsNothing()
{
    openLessonFromTheMenu();
    userinput::click(box(6)->widget());
    // Any reload would now fail and be reported.
    for (const char *file : {"0.BMP", "1.BMP", "0v.BMP", "1v.BMP", "vir0.BMP", "vir1.BMP"})
        program_->folder.remove(QString::fromLatin1(file));
    userinput::click(F_une->SpeedButton1->widget());
    QCOMPARE(program_->errors.messages(), QStringList());
    QCOMPARE(valeurmanuel, std::int16_t(64));
    QCOMPARE(displayState(), stateOf(64));
    QVERIFY(F_manuel->isVisible());
}

// Hiding the display separately does not stop the lesson from drawing on it, and neither a tick
// nor the menu button brings it back while the lesson is open. Only closing and reopening the
// lesson does, and then with all segments unlit although box 0 is still ticked.
void LessonTest::displayClosedByItsOwnButtonStaysHidden()
{
    openLessonFromTheMenu();
    userinput::click(F_simul->BitBtn2->widget());
    QVERIFY(!F_simul->isVisible());
    QVERIFY(F_manuel->isVisible());

    userinput::click(box(0)->widget());
    QCOMPARE(F_manuel->Label1->caption(), QStringLiteral("1"));
    QVERIFY(!F_simul->isVisible());
    QCOMPARE(displayState(), stateOf(1)); // the hidden display follows all the same
    userinput::click(F_une->SpeedButton1->widget());
    QVERIFY(!F_simul->isVisible());

    F_manuel->close();
    openLessonFromTheMenu();
    QVERIFY(F_simul->isVisible());
    QCOMPARE(displayState(), stateOf(0));
}

// The programmer's window and the lesson share one display window. Closing the lesson hides it
// even though the programmer's window, opened first, stays visible.
void LessonTest::closingTheLessonHidesTheProgrammersDisplayToo()
{
    F_une->showMaximized();
    userinput::click(F_une->SpeedButton2->widget());
    QVERIFY(F_Prog->isVisible());
    userinput::click(F_une->SpeedButton1->widget());
    QVERIFY(F_simul->isVisible());
    userinput::click(F_manuel->BitBtn2->widget());
    QVERIFY(!F_simul->isVisible());
    QVERIFY(F_Prog->isVisible());
}

// The error stops the drawing at the first file that is missing, so it is reported once although
// four segments need that file. The windows open all the same, and the segments not reached have
// no picture at all.
void LessonTest::missingPictureWhileOpening()
{
    program_->folder.remove(QStringLiteral("0v.BMP"));
    openLessonFromTheMenu();
    QCOMPARE(program_->errors.messages(),
             QStringList{QStringLiteral("Impossible d'ouvrir le fichier 0v.BMP.")});
    QVERIFY(F_manuel->isVisible());
    QVERIFY(F_simul->isVisible());
    // The point and the middle bar come before the first vertical bar.
    QCOMPARE(displayState(), QStringLiteral("------uu"));
}

// Follows the display through a failed redraw, a second one, and a recovery. Segments drawn before
// the failure show the new state and the others keep their old picture.
void LessonTest::missingPictureOnAClick()
{
    openLessonFromTheMenu();
    userinput::click(box(0)->widget());
    QCOMPARE(displayState(), stateOf(1));

    // Unticking the top bar fails at the first vertical bar, above the top bar.
    program_->folder.remove(QStringLiteral("0v.BMP"));
    userinput::click(box(0)->widget());
    QCOMPARE(program_->errors.messages(),
             QStringList{QStringLiteral("Impossible d'ouvrir le fichier 0v.BMP.")});
    // The box, the value and the caption are already up to date although the drawing failed; only
    // the display lags behind.
    QVERIFY(!box(0)->isChecked());
    QCOMPARE(valeurmanuel, std::int16_t(0));
    QCOMPARE(F_manuel->Label1->caption(), QStringLiteral("0"));
    // Segment 0 still shows its lit picture, because the drawing stopped before reaching it.
    QCOMPARE(displayState(), QStringLiteral("Luuuuuuu"));

    userinput::click(box(7)->widget());
    // Each click tries the whole drawing again, so the missing file is reported a second time. The
    // point is drawn before the failure and lights up; segment 0 stays lit as before.
    QCOMPARE(program_->errors.messages().size(), 2);
    QCOMPARE(F_manuel->Label1->caption(), QStringLiteral("128"));
    QCOMPARE(displayState(), QStringLiteral("LuuuuuuL"));

    // Once the file is back, the next click redraws all eight.
    program_->folder.write(QStringLiteral("0v.BMP"),
                           TempDir::shippedFile(QStringLiteral("0v.BMP")));
    userinput::click(box(6)->widget());
    QCOMPARE(program_->errors.messages().size(), 2);
    // 128 + 64 = 192. Segment 0 is unlit at last, and the error count has not moved, so this
    // redraw went through to the end.
    QCOMPARE(displayState(), stateOf(192));
}

QTEST_MAIN(LessonTest)
#include "test_lesson.moc"
