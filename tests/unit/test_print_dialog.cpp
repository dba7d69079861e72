// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The print selection dialog: its controls as designed, its two ways of opening, the
// selection it keeps, the standard print dialog behind "Configurer" and the name prompt.
#include "cycle/U_prog.h"
#include "printing/U_imp.h"
#include "shell/U_une.h"
#include "tests/support/ModalWait.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/InputBox.h"
#include "toolkit/Printer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

using modalwait::whenModal;

// Runs action once the print selection dialog is shown modally.
void whenDialogOpen(std::function<void()> action)
{
    // Register this before the call that opens the dialog: showModal() returns only once the
    // dialog is closed, so the action must also end the showing. Both conditions are needed
    // because a form can be visible without being modal.
    modalwait::when([] { return F_imp->isModal() && F_imp->isVisible(); }, std::move(action));
}

// Searches only inside the given window and skips hidden buttons. The mnemonic ampersand is
// dropped before comparing, so "&Fermer" is found as "Fermer". Returns null when nothing matches,
// and callers pass the result straight to userinput::click.
QPushButton *buttonNamed(QWidget *window, const QString &text)
{
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        // text() returns a copy, so remove() leaves the button's own label and shortcut alone.
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text)
            return button;
    }
    return nullptr;
}

// A snapshot by value of the shared printer's settings, taken before and after an action to show
// whether it changed anything.
struct PrinterState
{
    QPrinter::OutputFormat format;
    QString file;
    QString name;
    bool chosen;

    static PrinterState now()
    {
        tk::Printer &printer = tk::Printer::instance();
        return {printer.device().outputFormat(), printer.device().outputFileName(),
                printer.device().printerName(), printer.isChosen()};
    }
    // Compares member by member, so a field added above joins the comparison without further work.
    bool operator==(const PrinterState &) const = default;
};

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot of the same name, which then runs once per row, with init() and cleanup() around
// each run.
class PrintDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowAsDesigned();
    void controlsStandWhereDesigned_data();
    void controlsStandWhereDesigned();
    void opensCentredWithTheFocusOnClose();
    void programmerPreselectsTheExercise_data();
    void programmerPreselectsTheExercise();
    void mainMenuKeepsThePreviousSelection();
    void closeButtonAndAltFEndTheModalShowing_data();
    void closeButtonAndAltFEndTheModalShowing();
    void configureCancelledChangesNothing();
    void configureConfirmedIsUsedByTheNextReport();
    void namePromptIsFrenchAndTheDialogStaysOpen();
    void inputBoxGivesTheTypedOrTheInitialText_data();
    void inputBoxGivesTheTypedOrTheInitialText();

private:
    // Held by pointer so that each test, and each data row, gets a fixture of its own.
    std::unique_ptr<ProgramFixture> program_;
};

void PrintDialogTest::initTestCase()
{
    tk::Application::instance().prepare();
    tk::Application::instance().setTitle(QStringLiteral("LUCIMAL"));
}

void PrintDialogTest::init()
{
    // The fixture must exist before the next statement, which takes the output path from its
    // folder.
    program_ = std::make_unique<ProgramFixture>(ProgramFixture::Data::Empty);
    // The printer is a single shared object that outlives the fixture, so its output is redirected
    // before every test. Qt switches a printer to PDF output when the file name ends in .pdf, so
    // nothing reaches a real printer.
    tk::Printer::instance().device().setOutputFileName(
        QDir(program_->folder.path()).filePath(QStringLiteral("page.pdf")));
}

void PrintDialogTest::cleanup()
{
    // Also runs after a failed check, which returns early from the test function, so the fixture
    // never carries over into the next test.
    program_.reset();
}

void PrintDialogTest::windowAsDesigned()
{
    QCOMPARE(F_imp->caption(), QStringLiteral("Impression des cycles créés"));
    QCOMPARE(F_imp->widget()->size(), QSize(561, 388));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(F_imp->widget()->minimumSize(), F_imp->widget()->maximumSize());
    QVERIFY(!(F_imp->widget()->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(F_imp->widget()->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(F_imp->font().pixelSize(), 11);
    QVERIFY(F_imp->font().bold());

    tk::RadioGroup *group = F_imp->RadioGroup1;
    QCOMPARE(group->bounds(), QRect(0, 0, 553, 305));
    QCOMPARE(group->items(),
             (QStringList{QStringLiteral("EXERCICE 1 (apprentissage avec compte des erreurs)"),
                          QStringLiteral("EXERCICE 2 (évaluation avec compte des erreurs)"),
                          QStringLiteral("EXERCICE 3 (évaluation avec compte des erreurs)"),
                          QStringLiteral("EXERCICE 4 (évaluation sans comptabilité d'erreurs)")}));
    QCOMPARE(group->itemIndex(), 0);
    // Item indexes start at 0, so 3 is the last of the four exercises.
    const QFont items = group->itemButton(3)->font();
    QCOMPARE(items.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(items.pixelSize(), 16);
    QVERIFY(items.bold());
    QCOMPARE(group->itemButton(3)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

void PrintDialogTest::controlsStandWhereDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("focusable");
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(8, 320, 121, 33) << "Configurer"
                                  << false;
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(192, 312, 153, 73) << "Imprimer"
                                  << false;
    // The caption is compared raw, ampersand included: it makes F the button's Alt shortcut, which
    // closeButtonAndAltFEndTheModalShowing relies on.
    QTest::newRow("CancelBtn") << "CancelBtn" << QRect(424, 312, 121, 33) << "&Fermer" << true;
}

void PrintDialogTest::controlsStandWhereDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(QString, caption);
    QFETCH(bool, focusable);
    // The data table carries names rather than pointers; this map turns a row's name into the
    // control, and at() throws on a name it does not hold.
    const std::map<QString, tk::Button *> buttons{
        {QStringLiteral("SpeedButton1"), F_imp->SpeedButton1},
        {QStringLiteral("SpeedButton2"), F_imp->SpeedButton2},
        {QStringLiteral("CancelBtn"), F_imp->CancelBtn}};
    tk::Button *button = buttons.at(name);
    QCOMPARE(button->bounds(), bounds);
    QCOMPARE(button->caption(), caption);
    // The column is a yes or no, so any focus policy other than NoFocus counts as focusable.
    QCOMPARE(button->widget()->focusPolicy() != Qt::NoFocus, focusable);
    QVERIFY(button->isVisible());
}

void PrintDialogTest::opensCentredWithTheFocusOnClose()
{
    // A first showing lets the toolkit learn the window manager's frame, as the main window
    // does in the program; the second must be centred again after being moved.
    whenDialogOpen([] {
        F_imp->widget()->move(3, 5);
        F_imp->close();
    });
    F_imp->showModal();
    QPoint position;
    QWidget *focused = nullptr;
    whenDialogOpen([&] {
        // Position and focus are read while the dialog is up and checked after showModal()
        // returns. A failing QCOMPARE inside the lambda would leave only the lambda, skip close()
        // and keep the modal showing open.
        position = F_imp->widget()->frameGeometry().topLeft();
        focused = F_imp->widget()->focusWidget();
        F_imp->close();
    });
    F_imp->showModal();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Both sides use the frame geometry, title bar and borders included, because the whole framed
    // window is what gets centred.
    QCOMPARE(position, tk::Form::centredPosition(screen, F_imp->widget()->frameGeometry().size()));
    QCOMPARE(focused, F_imp->CancelBtn->widget());
}

// Exercise numbers start at 1 and group items at 0, so 1 to 4 map to 0 to 3. The last two rows
// expect 1, the item the test selects beforehand.
void PrintDialogTest::programmerPreselectsTheExercise_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("item");
    QTest::newRow("exercise 1") << 1 << 0;
    QTest::newRow("exercise 2") << 2 << 1;
    QTest::newRow("exercise 3") << 3 << 2;
    QTest::newRow("exercise 4") << 4 << 3;
    // Any other number leaves the selection as it was.
    QTest::newRow("no exercise yet") << 0 << 1;
    QTest::newRow("out of range") << 5 << 1;
}

void PrintDialogTest::programmerPreselectsTheExercise()
{
    QFETCH(int, number);
    QFETCH(int, item);
    // Starts from item 1 rather than the default 0, so that a number out of range can be seen to
    // keep the selection instead of resetting it.
    F_imp->RadioGroup1->setItemIndex(1);
    exercice = number;
    // -1 is none of the expected items, so the comparison fails if the action never ran.
    int shown = -1;
    whenDialogOpen([&] {
        shown = F_imp->RadioGroup1->itemIndex();
        userinput::click(F_imp->CancelBtn->widget());
    });
    F_Prog->SpeedButton2Click();
    QCOMPARE(shown, item);
    QVERIFY(!F_imp->isVisible());
}

void PrintDialogTest::mainMenuKeepsThePreviousSelection()
{
    // Opening from the programmer turns exercise 3 into item 2. Setting exercice to 1 afterwards
    // would give item 0 if the main menu applied it; the menu's first opening must still show 2.
    exercice = 3;
    whenDialogOpen([] { F_imp->close(); });
    F_Prog->SpeedButton2Click();

    // The main menu's opening changes nothing; a choice made by hand is kept as well.
    exercice = 1;
    int shown = -1;
    whenDialogOpen([&] {
        // Read before the click on item 3, so it holds what the opening itself showed; the second
        // opening then has to show 3.
        shown = F_imp->RadioGroup1->itemIndex();
        userinput::click(F_imp->RadioGroup1->itemButton(3));
        F_imp->close();
    });
    F_une->SpeedButton7Click();
    QCOMPARE(shown, 2);

    whenDialogOpen([&] {
        shown = F_imp->RadioGroup1->itemIndex();
        F_imp->close();
    });
    F_une->SpeedButton7Click();
    QCOMPARE(shown, 3);
}

void PrintDialogTest::closeButtonAndAltFEndTheModalShowing_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click") << false;
    QTest::newRow("Alt+F") << true;
}

void PrintDialogTest::closeButtonAndAltFEndTheModalShowing()
{
    QFETCH(bool, byKey);
    whenDialogOpen([&] {
        // The key goes to the dialog's window, not to the button, so it is the shortcut that has
        // to find "Fermer".
        if (byKey)
            userinput::key(F_imp->widget(), Qt::Key_F, Qt::AltModifier);
        else
            userinput::click(F_imp->CancelBtn->widget());
    });
    F_une->SpeedButton7Click();
    QVERIFY(!F_imp->isVisible());
    QVERIFY(!F_imp->isModal());
}

void PrintDialogTest::configureCancelledChangesNothing()
{
    // Taken after init() has set the output file, so the PDF path is part of what must survive the
    // cancelling.
    const PrinterState before = PrinterState::now();
    QString title;
    whenModal<QPrintDialog>([&](QPrintDialog *dialog) {
        title = dialog->windowTitle();
        // What the user changes is forgotten when the dialog is cancelled.
        dialog->findChild<QLineEdit *>(QStringLiteral("filename"))
            ->setText(QDir(program_->folder.path()).filePath(QStringLiteral("other.pdf")));
        userinput::key(dialog, Qt::Key_Escape);
    });
    // The button is clicked without showing the selection dialog first. The click returns once
    // Qt's dialog is dismissed, so the action above had to be registered before it.
    F_imp->SpeedButton1->click();
    QCOMPARE(title, QStringLiteral("Imprimer"));
    QVERIFY(PrinterState::now() == before);
    QVERIFY(program_->errors.messages().isEmpty());
}

void PrintDialogTest::configureConfirmedIsUsedByTheNextReport()
{
    const QString chosen = QDir(program_->folder.path()).filePath(QStringLiteral("chosen.pdf"));
    whenModal<QPrintDialog>([&](QPrintDialog *dialog) {
        // The field is found by the object name it has inside Qt's own print dialog, so this
        // depends on Qt's layout of that dialog.
        dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(chosen);
        // This "Imprimer" is the accept button of Qt's dialog under its French translation, not
        // the selection dialog's SpeedButton2.
        userinput::click(buttonNamed(dialog, QStringLiteral("Imprimer")));
    });
    F_imp->SpeedButton1->click();
    QVERIFY(tk::Printer::instance().isChosen());
    QVERIFY(!QFile::exists(chosen)); // the dialog itself prints nothing

    whenModal<QInputDialog>([](QInputDialog *box) {
        userinput::type(box, QStringLiteral("Martin"));
        userinput::key(box, Qt::Key_Return);
    });
    F_imp->SpeedButton2->click();
    QVERIFY(program_->errors.messages().isEmpty());
    // The report lands in the file picked in the dialog, not in the page.pdf that init() had set.
    QVERIFY(QFile::exists(chosen));
}

void PrintDialogTest::namePromptIsFrenchAndTheDialogStaysOpen()
{
    const QString pdf = tk::Printer::instance().device().outputFileName();
    QStringList buttons;
    bool openAfterCancel = false;
    bool openAfterPrint = false;
    int selection = -1;
    // Runs inside the selection dialog's modal showing. Each click on SpeedButton2 waits for the
    // name prompt to be answered, so the answer is registered just before the click and the
    // dialog's state is read just after.
    whenDialogOpen([&] {
        userinput::click(F_imp->RadioGroup1->itemButton(2));
        whenModal<QInputDialog>([&](QInputDialog *box) {
            for (QPushButton *button : box->findChildren<QPushButton *>())
                buttons << button->text().remove(QLatin1Char('&'));
            userinput::click(buttonNamed(box, QStringLiteral("Annuler")));
        });
        userinput::click(F_imp->SpeedButton2->widget());
        openAfterCancel = F_imp->isVisible() && F_imp->isModal();

        whenModal<QInputDialog>([&](QInputDialog *box) {
            userinput::type(box, QStringLiteral("Zoé"));
            userinput::click(buttonNamed(box, QStringLiteral("OK")));
        });
        userinput::click(F_imp->SpeedButton2->widget());
        openAfterPrint = F_imp->isVisible() && F_imp->isModal();
        // Item 2 was clicked before either prompt, so neither the cancelled nor the completed
        // print may have moved it.
        selection = F_imp->RadioGroup1->itemIndex();
        F_imp->close();
    });
    F_une->SpeedButton7Click();
    // Sorted because the order of the buttons is not what is tested.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Annuler"), QStringLiteral("OK")}));
    QVERIFY(openAfterCancel);
    QVERIFY(openAfterPrint);
    QCOMPARE(selection, 2);
    QVERIFY(QFile::exists(pdf));
    QVERIFY(program_->errors.messages().isEmpty());
}

void PrintDialogTest::inputBoxGivesTheTypedOrTheInitialText_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("result");
    // The initial text comes selected: typing replaces it.
    QTest::newRow("confirmed") << "OK"
                               << "Zoé 4B";
    QTest::newRow("cancelled") << "Annuler"
                               << "Dupont";
}

// Both rows type the same text and differ only in the button: "OK" returns "Zoé 4B", while
// "Annuler" drops it and returns the initial "Dupont".
void PrintDialogTest::inputBoxGivesTheTypedOrTheInitialText()
{
    QFETCH(QString, button);
    QFETCH(QString, result);
    QString caption;
    QString prompt;
    whenModal<QInputDialog>([&](QInputDialog *box) {
        caption = box->windowTitle();
        prompt = box->labelText();
        userinput::type(box, QStringLiteral("Zoé 4B"));
        userinput::click(buttonNamed(box, button));
    });
    // inputBox() returns only after the prompt is answered, so caption and prompt are filled in by
    // the time they are compared below.
    QCOMPARE(tk::inputBox(QStringLiteral("Titre"), QStringLiteral("Question :"),
                          QStringLiteral("Dupont")),
             result);
    QCOMPARE(caption, QStringLiteral("Titre"));
    QCOMPARE(prompt, QStringLiteral("Question :"));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(PrintDialogTest)
#include "test_print_dialog.moc"
