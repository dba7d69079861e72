// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The main menu: its controls as designed, the exercise number, what each button opens.
#include "cycle/U_prog.h"
#include "display/U_simul.h"
#include "lesson/U_manuel.h"
#include "printing/U_imp.h"
#include "resources/artwork/Artwork.h"
#include "shell/U_about.h"
#include "shell/U_une.h"
#include "statement/U_enonce.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Glyph.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>

// Starts the program afresh for each test and drives its main window by synthetic clicks and keys.
// The windows and the exercise number are globals, usable between init, which builds the program,
// and cleanup, which destroys it. A test that opens a modal box or runs the main loop is blocked
// until that ends, so it first queues a timer whose callback acts from inside. Those callbacks
// mostly record what they saw, and the test function compares it afterwards.
class MainMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startUpCreatesTheWindowsHiddenInOrder();
    void everyWindowCarriesTheProgramIcon();
    void startUpPicturesAreTheBuildsOwnPixels();
    void controlsStandWhereDesigned_data();
    void controlsStandWhereDesigned();
    void onlyThePushButtonsTakeTheFocus();
    void focusStartsOnQuit();
    void exerciseButtonsSetTheExerciseThenShowTheProgrammer_data();
    void exerciseButtonsSetTheExerciseThenShowTheProgrammer();
    void exerciseKeepsItsValueAfterTheProgrammerCloses();
    void altAOpensTheAboutBoxModallyAndEnterClosesIt();
    void aboutBoxIsCentredAgainAfterBeingMoved();
    void mainMenuButtonsDoNothingWhileTheAboutBoxIsOpen();
    void quitEndsTheProgramAtOnce();
    void toolkitDialogsSpeakFrench();

private:
    // Owns the running program. Qt Test calls init and cleanup around each data row too, so no row
    // sees the exercise number left by another.
    std::unique_ptr<ProgramFixture> program_;
};

void MainMenuTest::init()
{
    program_ = std::make_unique<ProgramFixture>();
}

void MainMenuTest::cleanup()
{
    // Assigning in init alone would build the new program before destroying the old one, leaving
    // two alive at once on the same globals.
    program_.reset();
}

void MainMenuTest::startUpCreatesTheWindowsHiddenInOrder()
{
    QCOMPARE(tk::Application::instance().mainForm(), F_une);
    const tk::Form *windows[] = {F_une, F_manuel, F_Prog, AboutBox};
    for (const tk::Form *window : windows)
        QVERIFY(!window->isVisible());
    // The caption is the toolkit's own property and the window title is what Qt shows, so each is
    // compared.
    QCOMPARE(F_une->caption(), QStringLiteral("LUCIMAL"));
    QCOMPARE(F_une->widget()->windowTitle(), QStringLiteral("LUCIMAL"));
    QCOMPARE(AboutBox->caption(), QStringLiteral("A propos"));
    // Zero means that no exercise is chosen yet; the buttons set 1 to 4.
    QCOMPARE(exercice, 0);
}

// Each window stands in the task bar and its title bar under the program's own icon, and so
// does the error box.
void MainMenuTest::everyWindowCarriesTheProgramIcon()
{
    // QImage equality also compares the pixel format, so both sides are brought to ARGB32 first.
    const QImage expected = art::programIcon().convertToFormat(QImage::Format_ARGB32);
    const tk::Form *windows[] = {F_une, F_manuel, F_Prog, F_simul, F_Enonce, F_imp, AboutBox};
    for (const tk::Form *window : windows) {
        const QIcon icon = window->widget()->windowIcon();
        QVERIFY2(!icon.isNull(), qPrintable(window->caption()));
        QCOMPARE(icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                 expected);
    }
    // Qt gives the application-wide icon to windows that set none themselves.
    QCOMPARE(QApplication::windowIcon()
                 .pixmap(expected.size())
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32),
             expected);
}

// The digit and the glyphs the main menu shows at start-up are the pixels the build drew, not
// a drawing or a copy made while starting.
void MainMenuTest::startUpPicturesAreTheBuildsOwnPixels()
{
    // constBits() gives addresses, so this compares the buffers and not their contents: an
    // identical copy fails. The non-const bits() would detach the image and break the check.
    QCOMPARE(F_une->Image1->picture().constBits(), art::litDigit().constBits());
    using art::GlyphId;
    const std::pair<GlyphId, int> glyphs[] = {{GlyphId::Stopwatch, 16},
                                              {GlyphId::Lamp, 16},
                                              {GlyphId::Printer, 16},
                                              {GlyphId::Help, 18},
                                              {GlyphId::ExitDoor, 18}};
    // The glyph goes through toImage(), which must hand back the shared buffer for the addresses
    // to match.
    for (const auto &[id, size] : glyphs)
        QCOMPARE(tk::Glyph::fromArtwork(id, size).normal().toImage().constBits(),
                 art::transparentGlyph(id, size).constBits());
}

void MainMenuTest::controlsStandWhereDesigned_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("visible");
    // The rectangles are x, y, width, height, and neighbours share a border: this button covers x
    // 0 to 185 and the next begins at 185.
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(0, 0, 186, 96) << "Exercice numéro 1"
                                  << true;
    QTest::newRow("SpeedButton8") << "SpeedButton8" << QRect(185, 0, 241, 96) << "Exercice numéro 2"
                                  << true;
    QTest::newRow("SpeedButton9") << "SpeedButton9" << QRect(425, 0, 191, 96) << "Exercice numéro 3"
                                  << true;
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(0, 95, 185, 126)
                                  << "Comment éclairer ?" << true;
    QTest::newRow("SpeedButton10")
        << "SpeedButton10" << QRect(424, 96, 191, 121) << "Exercice numéro 4" << true;
    // The ampersand marks the Alt shortcut, here Alt+A.
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(1, 337, 184, 96) << "&A propos..." << true;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(424, 336, 193, 97) << "&Quitter" << true;
    QTest::newRow("SpeedButton7") << "SpeedButton7" << QRect(209, 400, 191, 65) << "Impressions"
                                  << false;
}

void MainMenuTest::controlsStandWhereDesigned()
{
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    QFETCH(QString, caption);
    QFETCH(bool, visible);
    // The rows carry names because Qt Test runs the _data function before init, when no button
    // exists yet. A name absent from this map makes at() throw.
    const std::map<QString, tk::Button *> buttons = {{"SpeedButton2", F_une->SpeedButton2},
                                                     {"SpeedButton8", F_une->SpeedButton8},
                                                     {"SpeedButton9", F_une->SpeedButton9},
                                                     {"SpeedButton1", F_une->SpeedButton1},
                                                     {"SpeedButton10", F_une->SpeedButton10},
                                                     {"BitBtn2", F_une->BitBtn2},
                                                     {"BitBtn1", F_une->BitBtn1},
                                                     {"SpeedButton7", F_une->SpeedButton7}};
    tk::Button *button = buttons.at(control);
    F_une->showMaximized();
    QCOMPARE(button->bounds(), bounds);
    QCOMPARE(button->caption(), caption);
    QCOMPARE(button->isVisible(), visible);
    // Checks both directions: BitBtn1 must have a tool tip and the other seven must have none.
    QCOMPARE(button->widget()->toolTip().isEmpty(), control != "BitBtn1");
    // Absolute layout: maximising moves nothing.
    QCOMPARE(F_une->Image1->bounds(), QRect(191, 103, 227, 227));
    QCOMPARE(F_une->Image1->picture().size(), QSize(227, 227));
    // The frame leaves 7 pixels on each side of the picture: 184 to 191 on the left, and 418 to
    // 425 on the right.
    QCOMPARE(F_une->Bevel1->bounds(), QRect(184, 96, 241, 241));
}

void MainMenuTest::onlyThePushButtonsTakeTheFocus()
{
    QCOMPARE(F_une->SpeedButton1->widget()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(F_une->SpeedButton2->widget()->focusPolicy(), Qt::NoFocus);
    F_une->showMaximized();
    // QApplication::focusWidget() is null while no window of the program is active.
    QVERIFY(QTest::qWaitForWindowActive(F_une->widget()));
    // A known starting point, so that the result of Tab does not depend on the initial focus.
    F_une->BitBtn1->widget()->setFocus();
    userinput::key(F_une->widget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), F_une->BitBtn2->widget());
    QCOMPARE(F_une->BitBtn1->widget()->toolTip(), QStringLiteral("Quitter le logiciel Lucimal"));
}

void MainMenuTest::focusStartsOnQuit()
{
    F_une->showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(F_une->widget()));
    QCOMPARE(QApplication::focusWidget(), F_une->BitBtn1->widget());
}

void MainMenuTest::exerciseButtonsSetTheExerciseThenShowTheProgrammer_data()
{
    QTest::addColumn<int>("number");
    for (int number = 1; number <= 4; ++number)
        QTest::addRow("exercise %d", number) << number;
}

void MainMenuTest::exerciseButtonsSetTheExerciseThenShowTheProgrammer()
{
    QFETCH(int, number);
    // In exercise order, so exercise n is at index n - 1. SpeedButton1 is left out because it sets
    // no exercise.
    tk::PictureButton *const buttons[] = {F_une->SpeedButton2, F_une->SpeedButton8,
                                          F_une->SpeedButton9, F_une->SpeedButton10};
    // No exercise has this value: if it is still -1, onShow has not run.
    std::int32_t seenWhileShowing = -1;
    // Reads the number at the moment of showing, which proves that it is set before the window
    // appears and not after.
    F_Prog->onShow = [&] { seenWhileShowing = exercice; };
    F_une->showMaximized();
    userinput::click(buttons[number - 1]->widget());
    QCOMPARE(exercice, number);
    QCOMPARE(seenWhileShowing, number);
    QVERIFY(F_Prog->isVisible());

    // Another exercise while the programmer is open: only the number changes.
    seenWhileShowing = -1;
    // The next exercise, wrapping round: after 3 comes index 3, exercise 4; after 4 comes index 0,
    // exercise 1.
    userinput::click(buttons[number % 4]->widget());
    QCOMPARE(exercice, number % 4 + 1);
    QCOMPARE(seenWhileShowing, -1);
}

void MainMenuTest::exerciseKeepsItsValueAfterTheProgrammerCloses()
{
    F_une->showMaximized();
    F_une->SpeedButton9->click();
    F_Prog->close();
    QVERIFY(!F_Prog->isVisible());
    QCOMPARE(exercice, 3);
}

void MainMenuTest::altAOpensTheAboutBoxModallyAndEnterClosesIt()
{
    F_une->showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(F_une->widget()));
    bool wasModal = false;
    // Queued before the key is sent, because the box keeps its own event loop running and the key
    // call returns only once it closes.
    QTimer::singleShot(100, [&] {
        // Recorded, not asserted: a failing QVERIFY would leave the lambda before Return is sent,
        // and the box would stay open.
        wasModal = AboutBox->isVisible() && QApplication::activeModalWidget() == AboutBox->widget();
        userinput::key(QApplication::focusWidget(), Qt::Key_Return);
    });
    userinput::key(F_une->widget(), Qt::Key_A, Qt::AltModifier);
    QVERIFY(wasModal);
    QVERIFY(!AboutBox->isVisible());
    // The window system may give the activation back a little later, so this retries.
    QTRY_COMPARE(QApplication::activeWindow(), F_une->widget());
}

void MainMenuTest::aboutBoxIsCentredAgainAfterBeingMoved()
{
    // The whole screen, not the area left free by a task bar.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QPoint first, second;
    QTimer::singleShot(50, [&] {
        first = AboutBox->widget()->frameGeometry().topLeft();
        // Moved after its position was read. If the second showing kept this place, second would
        // be (3, 5) and not the centre.
        AboutBox->widget()->move(3, 5);
        AboutBox->close();
    });
    AboutBox->showModal();
    QTimer::singleShot(50, [&] {
        second = AboutBox->widget()->frameGeometry().topLeft();
        AboutBox->OKButton->click();
    });
    AboutBox->showModal();
    // Centring counts the window frame, while the size checked below is without it.
    const QPoint expected =
        tk::Form::centredPosition(screen, AboutBox->widget()->frameGeometry().size());
    QCOMPARE(first, expected);
    QCOMPARE(second, expected);
    QCOMPARE(AboutBox->widget()->size(), QSize(298, 208));
}

void MainMenuTest::mainMenuButtonsDoNothingWhileTheAboutBoxIsOpen()
{
    F_une->showMaximized();
    QTimer::singleShot(100, [&] {
        userinput::click(F_une->SpeedButton1->widget());
        userinput::click(F_une->SpeedButton2->widget());
        AboutBox->close();
    });
    // Returns once the timer has closed the box, so the checks below see the effect of both
    // clicks.
    F_une->BitBtn2->click();
    QVERIFY(!F_manuel->isVisible());
    QCOMPARE(exercice, 0);
}

void MainMenuTest::quitEndsTheProgramAtOnce()
{
    bool programmerAsked = false;
    // Leaves the answer untouched and only notes that the question was put: quitting must not ask
    // the programmer window.
    F_Prog->onCloseQuery = [&](bool &) { programmerAsked = true; };
    QTimer::singleShot(50, [&] {
        F_une->SpeedButton2->click();
        F_une->SpeedButton1->click();
        F_une->show();
        // On failure this leaves only the lambda. Alt+Q is then not sent and the 5 second timer
        // ends the loop.
        QVERIFY(QTest::qWaitForWindowActive(F_une->widget()));
        userinput::key(F_une->widget(), Qt::Key_Q, Qt::AltModifier);
    });
    // Should Alt+Q not end the loop, the test fails instead of hanging.
    QTimer::singleShot(5000, [] { tk::Application::instance().terminate(); });
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(tk::Application::instance().run(), 0);
    QVERIFY(!programmerAsked);
    // Below the 5000 ms of the rescue timer, so a loop ended by that timer fails here.
    QVERIFY(elapsed.elapsed() < 4000);
    // The windows are gone once run() returns and their globals are null, so nothing may use them
    // after it.
    QVERIFY(F_une == nullptr && F_Prog == nullptr && AboutBox == nullptr);
}

void MainMenuTest::toolkitDialogsSpeakFrench()
{
    tk::Application::instance().prepare();
    // translate() returns its source text when it finds no translation, so a missing catalogue
    // would give "Cancel".
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimer"));
}

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(MainMenuTest)
#include "test_main_menu.moc"
