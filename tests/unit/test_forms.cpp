// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The window operations every window relies on: Show, Show modally, Close, the dispatcher
// and its error report.
#include "tests/support/ErrorRecorder.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Button.h"
#include "toolkit/Error.h"
#include "toolkit/Form.h"
#include "toolkit/Timer.h"
#include "toolkit/WindowManager.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Drives real toolkit windows through the application singleton, and checks which handlers run,
// which window is visible or active, and what the dispatcher reports. Tests that need windows
// build a set of three forms whose pointers the application receives by address, so the set must
// not move while the forms live. Modal calls and the main loop block, so a timed callback is
// scheduled first; it acts on the windows, stores what it sees in local flags, and the flags are
// checked once the call has returned. The table-driven tests for report texts, error kinds,
// positions and platform choice need no windows.
struct Windows
{
    tk::Form *main = nullptr;
    tk::Form *other = nullptr;
    tk::Form *dialog = nullptr;

    Windows()
    {
        adopt(main, QStringLiteral("Principale"));
        adopt(other, QStringLiteral("Autre"));
        adopt(dialog, QStringLiteral("Dialogue"));
    }
    // The forms are destroyed through the application that adopted them, not deleted one by one.
    // As a destructor, this also runs when a failed check returns early from a test.
    ~Windows() { tk::Application::instance().destroyForms(); }

    // Takes the pointer by reference because its address is handed over with the form: this is how
    // the set's own member can become null when the application destroys the form.
    static void adopt(tk::Form *&form, const QString &caption)
    {
        form = new tk::Form(caption);
        form->setClientSize(200, 100);
        tk::Application::instance().adoptForm(form, &form);
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here, and calls a function ending in _data
// first to fill the rows of the test it is named after. A failed check returns only from the
// function or lambda it stands in, so clean-up belongs in destructors or before the checks.
class FormsTest : public QObject
{
    Q_OBJECT

private slots:
    void waylandSessionRunsOnX11UnlessAPlatformIsChosen_data();
    void waylandSessionRunsOnX11UnlessAPlatformIsChosen();
    void onShowRunsOncePerPassageFromHiddenToShown();
    void closeAsksTheCloseQueryAndHides();
    void closeQueryMayRefuse();
    void errorWhileShowingIsReportedAndTheWindowOpens();
    void modalWindowBlocksTheOthersAndTimersKeepTicking();
    void modalReturnsToThePreviouslyActiveWindow();
    void minimisedModalComesBackWhenAnotherWindowIsActivated();
    void minimisedModalComesBackAtOnceWithItsParent_data();
    void minimisedModalComesBackAtOnceWithItsParent();
    void errorReportStandsOnTheWindowLastBroughtToTheFront();
    void closingTheMainWindowEndsTheLoopWithoutOtherCloseHandlers();
    void enterPressesTheDefaultButtonAndEscapeDoesNothing();
    void reportTextAddsAFullStopAfterALetterOrDigit_data();
    void reportTextAddsAFullStopAfterALetterOrDigit();
    void dispatcherReportsEveryKindOfError_data();
    void dispatcherReportsEveryKindOfError();
    void centredPosition_data();
    void centredPosition();
};

// Counts the handler's runs over show, show again, close, show. The second call finds the window
// already visible and must leave the count at 1; only the passage through hidden brings it to 2.
void FormsTest::onShowRunsOncePerPassageFromHiddenToShown()
{
    Windows windows;
    int shows = 0;
    windows.other->onShow = [&] {
        QVERIFY(!windows.other->isVisible()); // runs while the window is being shown
        ++shows;
    };
    windows.other->show();
    QCOMPARE(shows, 1);
    QVERIFY(windows.other->isVisible());
    windows.other->show();
    QCOMPARE(shows, 1);
    windows.other->close();
    QVERIFY(!windows.other->isVisible());
    windows.other->show();
    QCOMPARE(shows, 2);
}

// Closes through the Qt widget instead of the form's own close(), so the query has to be reached
// from Qt's close event. Closing a window other than the main one must also leave the application
// running.
void FormsTest::closeAsksTheCloseQueryAndHides()
{
    Windows windows;
    int queries = 0;
    windows.other->onCloseQuery = [&](bool &canClose) {
        QVERIFY(canClose); // permission starts granted
        ++queries;
    };
    windows.other->show();
    windows.other->widget()->close(); // the title bar's close box
    QCOMPARE(queries, 1);
    QVERIFY(!windows.other->isVisible());
    QVERIFY(!tk::Application::instance().isTerminated());
}

// The query's argument is a reference, so setting it to false is the whole refusal: the window is
// still visible after close() returns.
void FormsTest::closeQueryMayRefuse()
{
    Windows windows;
    windows.other->onCloseQuery = [](bool &canClose) { canClose = false; };
    windows.other->show();
    windows.other->close();
    QVERIFY(windows.other->isVisible());
}

// The exception must not escape from show(). It ends up in the recorder with a full stop added to
// its text, and the window opens in spite of it.
void FormsTest::errorWhileShowingIsReportedAndTheWindowOpens()
{
    Windows windows;
    ErrorRecorder errors;
    windows.other->onShow = [] {
        throw tk::Error(QStringLiteral("Impossible d'ouvrir le fichier 0.BMP"));
    };
    windows.other->show();
    QCOMPARE(errors.messages(),
             QStringList{QStringLiteral("Impossible d'ouvrir le fichier 0.BMP.")});
    QVERIFY(windows.other->isVisible());
}

// Clicks the same button twice, once under the modal dialog and once after it has closed. The
// second click has to count, which proves that the first was lost to the dialog and not to a badly
// placed button.
void FormsTest::modalWindowBlocksTheOthersAndTimersKeepTicking()
{
    Windows windows;
    windows.main->show();
    auto *button = windows.main->add<tk::PushButton>(QStringLiteral("Essai"));
    button->setBounds(0, 0, 80, 30);
    int clicks = 0;
    button->onClick = [&] { ++clicks; };

    tk::Timer timer;
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(10);
    timer.setEnabled(true);

    bool blocked = false;
    // Runs inside the modal loop. The state is stored in a flag because a failing check here would
    // leave the lambda before close(), and showModal() would then never return.
    QTimer::singleShot(200, [&] {
        blocked = QApplication::activeModalWidget() == windows.dialog->widget();
        userinput::click(button->widget());
        windows.dialog->close();
    });
    windows.dialog->showModal();
    QVERIFY(blocked);
    QCOMPARE(clicks, 0);
    // At 10 ms an interval, about 20 ticks fit in the 200 ms the dialog stays open. Asking for 5
    // proves that the timer runs during the modal loop and leaves room for a slow machine.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QVERIFY(!windows.dialog->isVisible());

    userinput::click(button->widget());
    QCOMPARE(clicks, 1);
}

// The active window before the dialog is the second one, not the main one, so going back to the
// main window by default would fail here.
void FormsTest::modalReturnsToThePreviouslyActiveWindow()
{
    Windows windows;
    windows.main->show();
    windows.other->show();
    QVERIFY(QTest::qWaitForWindowActive(windows.other->widget()));
    QTimer::singleShot(50, [&] { windows.dialog->close(); });
    windows.dialog->showModal();
    // Activation arrives through the event loop some time after showModal() returns, so the
    // comparison is retried until it holds or times out.
    QTRY_COMPARE(QApplication::activeWindow(), windows.other->widget());
}

// The outer callback minimises the dialog and activates the window it blocks; the inner one looks
// 200 ms later, once the events have been handled. Both lambdas capture locals by reference, which
// holds because showModal() keeps this function on the stack until the inner one closes the
// dialog.
void FormsTest::minimisedModalComesBackWhenAnotherWindowIsActivated()
{
    Windows windows;
    windows.main->show();
    QVERIFY(QTest::qWaitForWindowActive(windows.main->widget()));
    bool minimised = false;
    bool back = false;
    QTimer::singleShot(50, [&] {
        windows.dialog->widget()->showMinimized();
        // Read at once, before the dialog can be brought back. Without this flag the test would
        // also pass if the dialog had never been minimised.
        minimised = windows.dialog->widget()->isMinimized();
        windows.main->widget()->activateWindow();
        // The pupil sees the dialog again, in front and active, and can close it.
        QTimer::singleShot(200, [&] {
            back = !windows.dialog->widget()->isMinimized() &&
                   QApplication::activeWindow() == windows.dialog->widget();
            windows.dialog->close();
        });
    });
    windows.dialog->showModal();
    QVERIFY(minimised);
    QVERIFY(back);
}

// With false, the blocked window is never minimised, so its check only says that it was left
// alone. With true, it must be restored together with the dialog.
void FormsTest::minimisedModalComesBackAtOnceWithItsParent_data()
{
    QTest::addColumn<bool>("parentToo");
    QTest::newRow("the modal window alone") << false;
    QTest::newRow("with the window it blocks") << true;
}

// Nothing else happens after the manager minimised it: the modal window is back by itself, in
// front and active, and the window it blocks is back too.
void FormsTest::minimisedModalComesBackAtOnceWithItsParent()
{
    QFETCH(bool, parentToo);
    Windows windows;
    // Maximised, so that the state set below holds two flags at once: OR-ing in the minimised flag
    // keeps the maximised one, where a plain assignment would drop it.
    windows.main->showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(windows.main->widget()));
    bool back = false;
    bool parentBack = false;
    QTimer::singleShot(50, [&] {
        // As a window manager does: minimised, the rest of the state kept.
        if (parentToo)
            windows.main->widget()->setWindowState(windows.main->widget()->windowState() |
                                                   Qt::WindowMinimized);
        windows.dialog->widget()->setWindowState(Qt::WindowMinimized);
        QTimer::singleShot(300, [&] {
            back = !windows.dialog->widget()->isMinimized() &&
                   QApplication::activeWindow() == windows.dialog->widget();
            parentBack = !windows.main->widget()->isMinimized();
            windows.dialog->close();
        });
    });
    windows.dialog->showModal();
    QVERIFY(back);
    QVERIFY(parentBack);
}

// The handler of a window being shown shows another window, then fails: the box stands on
// the window it brought to the front, not on the one that is still active.
void FormsTest::errorReportStandsOnTheWindowLastBroughtToTheFront()
{
    Windows windows;
    windows.main->show();
    QVERIFY(QTest::qWaitForWindowActive(windows.main->widget()));
    QWidget *standsOn = nullptr;
    // The replacement report shows no box. It only notes which window a box would have had as its
    // parent at the moment of the error.
    tk::Application::instance().setErrorReport(
        [&](const QString &) { standsOn = tk::Application::instance().reportParent(); });
    windows.dialog->onShow = [&] {
        windows.other->show();
        throw tk::Error(QStringLiteral("Impossible d'ouvrir le fichier 0.BMP"));
    };
    windows.dialog->show();
    // Put back before the comparison: the replacement holds a reference to a local, and a failed
    // comparison returns from the test at once.
    tk::Application::instance().resetErrorReport();
    QCOMPARE(standsOn, windows.other->widget());
}

void FormsTest::closingTheMainWindowEndsTheLoopWithoutOtherCloseHandlers()
{
    // On the heap because the forms are destroyed during the test while the set itself has to
    // outlive them, so that its cleared pointer can still be read.
    auto *windows = new Windows;
    bool otherAsked = false;
    windows->other->onCloseQuery = [&](bool &) { otherAsked = true; };
    tk::Form *&main = windows->main;
    // The callback can fire only once run() is turning the loop. The other window is shown first,
    // so there is a visible window whose close query could have been asked.
    QTimer::singleShot(50, [&] {
        windows->other->show();
        main->close();
    });
    QCOMPARE(tk::Application::instance().run(), 0);
    QVERIFY(!otherAsked);
    QVERIFY(main == nullptr); // the windows were destroyed together
    QVERIFY(tk::Application::instance().mainForm() == nullptr);
    // The destructor asks for the forms to be destroyed a second time, when none are left, so
    // destroyForms() has to accept an empty application.
    delete windows;
}

// The keys go to the window itself, which is given the focus, so the button is pressed as the
// window's default and not because it has the focus. Escape must not close the window, and a
// disabled default button must ignore Enter: the count stays at 1.
void FormsTest::enterPressesTheDefaultButtonAndEscapeDoesNothing()
{
    Windows windows;
    auto *ok = windows.other->add<tk::PushButton>(QStringLiteral("OK"), tk::ButtonKind::Ok);
    auto *other = windows.other->add<tk::PushButton>(QStringLiteral("Autre"));
    ok->setBounds(0, 0, 80, 30);
    other->setBounds(0, 40, 80, 30);
    int pressed = 0;
    ok->onClick = [&] { ++pressed; };
    windows.other->setDefaultButton(ok);
    windows.other->show();
    windows.other->widget()->setFocus();
    QTest::keyClick(windows.other->widget(), Qt::Key_Return);
    QCOMPARE(pressed, 1);
    QTest::keyClick(windows.other->widget(), Qt::Key_Escape);
    QVERIFY(windows.other->isVisible());
    ok->setEnabled(false);
    QTest::keyClick(windows.other->widget(), Qt::Key_Return);
    QCOMPARE(pressed, 1);
}

// Only the last character decides. The file name row ends in a letter although it has a dot
// inside; the accented row needs a test for letters that goes beyond ASCII; an empty text has no
// last character and stays empty.
void FormsTest::reportTextAddsAFullStopAfterALetterOrDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Image bitmap incorrecte"
                            << "Image bitmap incorrecte.";
    QTest::newRow("digit") << "Erreur 3"
                           << "Erreur 3.";
    QTest::newRow("accented letter") << "Cycle temporisé"
                                     << "Cycle temporisé.";
    QTest::newRow("file name") << "Impossible d'ouvrir le fichier 1v.BMP"
                               << "Impossible d'ouvrir le fichier 1v.BMP.";
    QTest::newRow("full stop") << "Fin."
                               << "Fin.";
    QTest::newRow("question mark") << "Quoi ?"
                                   << "Quoi ?";
    QTest::newRow("blank") << "Fin "
                           << "Fin ";
    QTest::newRow("empty") << ""
                           << "";
}

void FormsTest::reportTextAddsAFullStopAfterALetterOrDigit()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(tk::Application::reportText(text), shown);
}

// Over-long requests count as lack of memory, whichever class reports them. The vector row raises
// std::length_error and the string row std::out_of_range; both derive from std::logic_error, yet
// they need different texts, so catching that common base would not do.
void FormsTest::dispatcherReportsEveryKindOfError_data()
{
    QTest::addColumn<QString>("raised");
    QTest::addColumn<QString>("shown");
    const QString memory = QStringLiteral("Mémoire insuffisante.");
    const QString unknown = QStringLiteral("Erreur inconnue.");
    QTest::newRow("the toolkit's own") << "tk::Error"
                                       << "Pas assez de timers disponibles.";
    QTest::newRow("memory exhausted") << "std::bad_alloc" << memory;
    QTest::newRow("array too long") << "std::bad_array_new_length" << memory;
    QTest::newRow("Qt refusing a byte array") << "QByteArray" << memory;
    QTest::newRow("a list past its largest size") << "std::vector::reserve" << memory;
    QTest::newRow("English text") << "std::runtime_error" << unknown;
    QTest::newRow("index past the end") << "std::string::at" << unknown;
    QTest::newRow("no exception class") << "int" << unknown;
}

// Whatever is raised, the pupil reads French: only the toolkit's own errors show their text.
void FormsTest::dispatcherReportsEveryKindOfError()
{
    QFETCH(QString, raised);
    QFETCH(QString, shown);
    ErrorRecorder errors;
    bool after = false;
    tk::Application &application = tk::Application::instance();
    // Exactly one branch applies to each row. The flag is set at the very end, so it stays false
    // only if the exception really left the lambda; the two rows that use a library call also
    // store its result there, which keeps the call from being dropped as unused.
    application.dispatch([&] {
        if (raised == "tk::Error")
            throw tk::Error(QStringLiteral("Pas assez de timers disponibles"));
        if (raised == "std::bad_alloc")
            throw std::bad_alloc();
        if (raised == "std::bad_array_new_length")
            throw std::bad_array_new_length();
        if (raised == "QByteArray") {
            // With its header, larger than any size: Qt refuses it before asking for memory.
            const QByteArray huge(std::numeric_limits<qsizetype>::max(), Qt::Uninitialized);
            after = !huge.isEmpty();
        }
        if (raised == "std::vector::reserve") {
            std::vector<char> list;
            list.reserve(list.max_size() + 1);
        }
        if (raised == "std::runtime_error")
            throw std::runtime_error("No space left on device");
        if (raised == "std::string::at")
            after = std::string().at(5) == 'x';
        if (raised == "int")
            throw 42;
        after = true;
    });
    // A dispatch that raises nothing must work after a failed one and add no message: the list
    // compared below holds one entry.
    application.dispatch([] {});
    QVERIFY(!after);
    QCOMPARE(errors.messages(), QStringList{shown});
}

// The position is half the difference of the sizes, rounded down, and never below 0. In the first
// row the height gives (1024 - 235) / 2 = 394, while halving each size first would give 512 - 117
// = 395. In the last, (640 - 800) / 2 = -80 becomes 0.
void FormsTest::centredPosition_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("even") << QSize(1280, 1024) << QSize(306, 235) << QPoint(487, 394);
    QTest::newRow("odd halves truncate") << QSize(1025, 769) << QSize(300, 200) << QPoint(362, 284);
    QTest::newRow("larger than the screen") << QSize(640, 480) << QSize(800, 600) << QPoint(0, 0);
}

void FormsTest::centredPosition()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, expected);
    QCOMPARE(tk::Form::centredPosition(screen, outer), expected);
}

// An empty value stands for a variable that is not set. X11 is expected when no platform is
// chosen, DISPLAY is set, and either the Wayland socket or the session type points to Wayland;
// otherwise QT_QPA_PLATFORM keeps what it had.
void FormsTest::waylandSessionRunsOnX11UnlessAPlatformIsChosen_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("chosen");
    QTest::newRow("Wayland with XWayland")
        << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QByteArray("wayland")
        << QByteArray("xcb");
    QTest::newRow("only the session type says Wayland")
        << QByteArray() << QByteArray(":1") << QByteArray() << QByteArray("wayland")
        << QByteArray("xcb");
    QTest::newRow("only the Wayland socket is named")
        << QByteArray() << QByteArray(":1") << QByteArray("wayland-1") << QByteArray()
        << QByteArray("xcb");
    QTest::newRow("the user's choice holds")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0")
        << QByteArray("wayland") << QByteArray("wayland");
    QTest::newRow("Wayland without XWayland")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland")
        << QByteArray();
    QTest::newRow("an X11 session")
        << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray("x11") << QByteArray();
}

void FormsTest::waylandSessionRunsOnX11UnlessAPlatformIsChosen()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, chosen);
    const char *names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};
    // An optional tells a variable that was not set from one set to an empty string, so each can
    // be put back exactly as it was.
    std::vector<std::optional<QByteArray>> saved;
    for (const char *name : names)
        saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                        : std::nullopt);
    // Same order as the names above, since both arrays are read with the same index.
    const QByteArray values[] = {platform, display, waylandDisplay, sessionType};
    for (int i = 0; i < 4; ++i) {
        if (values[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], values[i]);
    }
    tk::wm::preferX11UnderWayland();
    // Reading an unset variable gives an empty array, which is what the rows expecting no choice
    // compare with. The environment belongs to the whole process, so it is restored before the
    // comparison, which may return early.
    const QByteArray result = qgetenv("QT_QPA_PLATFORM");
    for (int i = 0; i < 4; ++i) {
        if (saved[i])
            qputenv(names[i], *saved[i]);
        else
            qunsetenv(names[i]);
    }
    QCOMPARE(result, chosen);
}

QTEST_MAIN(FormsTest)
#include "test_forms.moc"
