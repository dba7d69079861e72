// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The teacher's settings file: what switches the two print buttons on, which files are
// refused and where the file is looked for; then both buttons as they show, and that the
// setting off changes nothing in any window.
#include "cycle/U_prog.h"
#include "display/U_simul.h"
#include "lesson/U_manuel.h"
#include "printing/U_imp.h"
#include "shell/Startup.h"
#include "shell/TeacherSettings.h"
#include "shell/U_about.h"
#include "shell/U_une.h"
#include "statement/U_enonce.h"
#include "tests/support/BytesRead.h"
#include "tests/support/ModalWait.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/SettingsFile.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every control of every window as a pupil could meet it.
QStringList everyControl()
{
    // The controls are listed window by window in the order Qt keeps the children, and the lists
    // are later compared entry by entry, so a control that is added, removed or moved in that
    // order shows as a difference.
    QStringList seen;
    tk::Form *const forms[] = {F_une, F_manuel, F_Prog, F_simul, F_Enonce, F_imp, AboutBox};
    for (tk::Form *form : forms) {
        for (const QWidget *child : form->widget()->findChildren<QWidget *>()) {
            // Each entry opens with the caption of the window, not of the control. Visibility is
            // asked relative to the form: isVisible() would be false for every control of a window
            // not yet shown, while isVisibleTo() tells whether the control would appear along with
            // its window.
            seen << QStringLiteral("%1 %2 %3,%4 %5x%6 %7 %8 %9")
                        .arg(form->caption(), QString::fromLatin1(child->metaObject()->className()))
                        .arg(child->x())
                        .arg(child->y())
                        .arg(child->width())
                        .arg(child->height())
                        .arg(child->isVisibleTo(form->widget()))
                        .arg(child->isEnabled())
                        .arg(child->focusPolicy());
        }
    }
    return seen;
}

// Must be called before the press that opens the dialog. The tests read what the action stored as
// soon as the simulated click or key returns, so the action has to run, and close F_imp, while
// that press is still being handled.
void whenDialogOpen(std::function<void()> action)
{
    modalwait::when([] { return F_imp->isModal() && F_imp->isVisible(); }, std::move(action));
}

} // namespace

// QTest calls init() before and cleanup() after every test function, and again for each data row,
// so no case sees the file or the window state left by another.
class TeacherSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyImpressionsOuiShowsTheButtons_data();
    void onlyImpressionsOuiShowsTheButtons();
    void aFileThatCannotServeKeepsThemHidden_data();
    void aFileThatCannotServeKeepsThemHidden();
    void aLargeFileIsRefusedUnread();
    void aPipeIsNeverWaitedFor();
    void anUnreadableFileKeepsThemHidden();
    void theInstalledFolderAloneCounts();
    void bothButtonsShowAsDesigned();
    void impressionsKeepsTheLastExerciseAndAnswersAltI();
    void imprimerResultatsTakesTheFocusAndPreselects();
    void aRunStartedFromThePrintButtonKeepsTheFocusOffFermer();
    void aScreenReaderPressesThemAndHearsAltI();
    void settingOffChangesNothing();

private:
    // Held by pointer because the one test object lives through all the cases, while the fixture
    // has to be built and destroyed for each.
    std::unique_ptr<ProgramFixture> program_;
};

void TeacherSettingsTest::init()
{
    program_ = std::make_unique<ProgramFixture>();
    // The data folder holds the shipped settings file too; each case writes its own.
    program_->folder.remove(QStringLiteral("lucimal.conf"));
}

void TeacherSettingsTest::cleanup()
{
    // Emptied here rather than by the next init(): assigning to a full unique_ptr builds the new
    // fixture before the old one goes, and two would exist at once.
    program_.reset();
}

void TeacherSettingsTest::onlyImpressionsOuiShowsTheButtons_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("shown");
    QTest::newRow("oui") << QByteArray("impressions=oui\n") << true;
    QTest::newRow("blanks and CR LF") << QByteArray(" impressions = oui \t\r\n") << true;
    QTest::newRow("no line end") << QByteArray("impressions=oui") << true;
    // If a lone CR did not end a line, the whole content would be a single comment and the setting
    // would be lost.
    QTest::newRow("lone CR") << QByteArray("# a\rimpressions=oui\r") << true;
    // Left in place, the three bytes of the mark would become part of the key, which would then no
    // longer match.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFimpressions=oui\n") << true;
    // The two malformed lines, one with no key and one with no equals sign, come after the good
    // line: neither may count as a later value that replaces it.
    QTest::newRow("unknown keys around")
        << QByteArray("couleur=bleu\nimpressions=oui\n=oui\nimpressions\n") << true;
    // E9 and E8 are accented letters in Latin-1 and not valid UTF-8 here, so a file must not be
    // refused for its encoding.
    QTest::newRow("accents in a comment")
        << QByteArray("# \xE9l\xE8ves\nimpressions=oui\n") << true;
    // Read from the shipped file itself, so shipping it with the buttons switched on fails this
    // row.
    QTest::newRow("the shipped file") << TempDir::shippedFile("lucimal.conf") << false;
    QTest::newRow("non") << QByteArray("impressions=non\n") << false;
    QTest::newRow("Oui") << QByteArray("impressions=Oui\n") << false;
    QTest::newRow("oui and more") << QByteArray("impressions=oui oui\n") << false;
    QTest::newRow("empty value") << QByteArray("impressions=\n") << false;
    QTest::newRow("commented #") << QByteArray("#impressions=oui\n") << false;
    QTest::newRow("commented ;") << QByteArray("; impressions=oui\n") << false;
    QTest::newRow("last one counts") << QByteArray("impressions=oui\nimpressions=non\n") << false;
    QTest::newRow("other key") << QByteArray("impression=oui\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The length is given because a QByteArray built from a bare literal stops at the first NUL:
    // 16 bytes of setting and line end, plus the NUL, make 17. The good line comes first, yet the
    // one bad byte after it refuses the whole file.
    QTest::newRow("a NUL") << QByteArray("impressions=oui\n\0", 17) << false;
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7F escape.
    QTest::newRow("binary") << QByteArray("\x7F"
                                          "ELF\x02\x01\x01impressions=oui\n")
                            << false;
    QTest::newRow("escape") << QByteArray("impressions=oui\n\x1B[0m") << false;
}

void TeacherSettingsTest::onlyImpressionsOuiShowsTheButtons()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, shown);
    program_->folder.write(QStringLiteral("lucimal.conf"), content);
    // The file is written through the fixture's folder and read through the current directory, so
    // this relies on the two being the same place.
    QCOMPARE(teacher::printButtonsShown(QDir::current().absoluteFilePath("lucimal.conf")), shown);
}

void TeacherSettingsTest::aFileThatCannotServeKeepsThemHidden_data()
{
    // A missing file is an ordinary case and gives no complaint; something present under that name
    // that cannot be used must give one. Both leave the buttons hidden.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("complains");
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("a folder") << "folder" << true;
    QTest::newRow("a link to a folder") << "link" << true;
    QTest::newRow("one byte too large") << "large" << true;
    QTest::newRow("at the bound") << "bound" << false;
}

void TeacherSettingsTest::aFileThatCannotServeKeepsThemHidden()
{
    QFETCH(QString, kind);
    QFETCH(bool, complains);
    const QString file = QDir::current().absoluteFilePath("lucimal.conf");
    QByteArray padded("impressions=oui\n");
    // Fills the file to exactly largestFile bytes: 16 for the setting and its line end, the rest a
    // single comment line of # signs. The "large" row adds one more #, so its size alone can be
    // the reason for the refusal.
    padded += QByteArray(tk::SettingsFile::largestFile - padded.size(), '#');
    if (kind == "folder") {
        QVERIFY(QDir::current().mkdir("lucimal.conf"));
        // The folder holds an entry named like the setting, so that a listing of it taken for
        // content would be noticed.
        program_->folder.write(QStringLiteral("lucimal.conf/impressions=oui"), "impressions=oui");
    } else if (kind == "link") {
        QVERIFY(QDir::current().mkdir("elsewhere"));
        // QFile::link() takes the target first and the name of the link second.
        QVERIFY(QFile::link(QDir::current().absoluteFilePath("elsewhere"), file));
    } else if (kind == "large") {
        program_->folder.write(QStringLiteral("lucimal.conf"), padded + '#');
    } else if (kind == "bound") {
        program_->folder.write(QStringLiteral("lucimal.conf"), padded);
    }
    // For "missing" no branch above has written anything, so the read meets no file at all.
    const tk::SettingsFile settings = tk::SettingsFile::read(file);
    QCOMPARE(!settings.complaint().isEmpty(), complains);
    QCOMPARE(teacher::printButtonsShown(file), kind == "bound");
}

void TeacherSettingsTest::aLargeFileIsRefusedUnread()
{
    const QString file = QDir::current().absoluteFilePath("lucimal.conf");
    // The size is 2147483648 bytes, one more than a 32-bit int holds, hence the qint64 before the
    // shift. The setting stands at the very start, where reading even the first block would find
    // it.
    program_->folder.writeWithHole(QStringLiteral("lucimal.conf"), "impressions=oui\n",
                                   qint64(2) << 30);
    const qint64 before = bytesReadSoFar();
    QVERIFY(!teacher::printButtonsShown(file));
    // The answer alone would not show that the size was checked first; the growth of the byte
    // count does.
    QVERIFY(bytesReadSoFar() - before < 4096);
}

void TeacherSettingsTest::aPipeIsNeverWaitedFor()
{
    const QString file = QDir::current().absoluteFilePath("lucimal.conf");
    // Opening a pipe to read normally blocks until someone opens it to write, and here nobody
    // does.
    QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    const tk::SettingsFile settings = tk::SettingsFile::read(file);
    // A read that blocked for good would never get this far; the bound catches one that waits a
    // while and then gives up.
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(!settings.complaint().isEmpty());
    QVERIFY(!teacher::printButtonsShown(file));
}

void TeacherSettingsTest::anUnreadableFileKeepsThemHidden()
{
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    program_->folder.write(QStringLiteral("lucimal.conf"), "impressions=oui\n");
    const QString file = QDir::current().absoluteFilePath("lucimal.conf");
    // No permission is left, not even for the owner, which is this process. Root is not held by
    // these bits, hence the skip above.
    QVERIFY(QFile::setPermissions(file, {}));
    QVERIFY(!tk::SettingsFile::read(file).complaint().isEmpty());
    QVERIFY(!teacher::printButtonsShown(file));
}

void TeacherSettingsTest::theInstalledFolderAloneCounts()
{
    const QString here = QDir::currentPath();
    QVERIFY(QDir::current().mkpath("etc/lucimal"));
    QVERIFY(QDir::current().mkpath("bin"));
    // Installed: its own folder, whether or not the file is there, never the copy's.
    QCOMPARE(teacher::settingsFileOf(here + "/etc/lucimal", here + "/bin"),
             here + "/etc/lucimal/lucimal.conf");
    // This folder is left empty: it is the folder's existence that decides, so an installed
    // program without its file does not fall back on the copy's.
    QVERIFY(QDir::current().mkpath("installed-elsewhere"));
    QCOMPARE(teacher::settingsFileOf(here + "/installed-elsewhere", here + "/bin"),
             here + "/installed-elsewhere/lucimal.conf");
    // No installed folder: the copy's own, found from its executable's place.
    const QString copy = teacher::settingsFileOf(here + "/not-installed", here + "/bin");
    // Only the two ends of the path are checked: it stays below the test's folder and has the
    // right file name.
    QVERIFY2(copy.startsWith(QDir::cleanPath(here + "/")) && copy.endsWith("/lucimal.conf"),
             qPrintable(copy));
    QVERIFY(QDir::isAbsolutePath(copy));
    // With neither an installed folder nor a known place for the executable, the answer is an
    // empty path rather than a guess.
    QCOMPARE(teacher::settingsFileOf(here + "/not-installed", QString()), QString());
    // Never the folder the program runs in, nor a file named by the environment.
    qputenv("LUCIMAL_CONF", QFile::encodeName(here + "/lucimal.conf"));
    QVERIFY(QFileInfo(teacher::settingsFile()).path() != here);
    qunsetenv("LUCIMAL_CONF");
    // An empty or relative answer would also differ from the current folder and pass the check
    // above, so it is ruled out here.
    QVERIFY(QDir::isAbsolutePath(teacher::settingsFile()));
}

void TeacherSettingsTest::bothButtonsShowAsDesigned()
{
    startup::showPrintButtons(true);
    // isVisible() is true only once the window itself is shown, so the window comes before the
    // checks.
    F_une->showMaximized();
    QVERIFY(F_une->SpeedButton7->isVisible());
    QCOMPARE(F_une->SpeedButton7->bounds(), QRect(209, 400, 191, 65));
    QCOMPARE(F_une->SpeedButton7->caption(), QStringLiteral("Impressions"));
    // Without a focus policy the button is left out of the Tab order and a click on it leaves the
    // focus where it was.
    QCOMPARE(F_une->SpeedButton7->widget()->focusPolicy(), Qt::NoFocus);
    QVERIFY(F_une->SpeedButton7->widget()->toolTip().isEmpty());

    F_une->SpeedButton9->click();
    QVERIFY(F_Prog->SpeedButton2->isVisible());
    QVERIFY(F_Prog->SpeedButton2->isEnabled());
    QCOMPARE(F_Prog->SpeedButton2->bounds(), QRect(216, 447, 161, 35));
    QCOMPARE(F_Prog->SpeedButton2->caption(), QStringLiteral("Imprimer résultats"));
    // A run disables it with the other buttons, and the stop brings it back.
    F_Prog->delayField(1)->setValue(10);
    F_Prog->BitBtn4->click();
    QVERIFY(!F_Prog->SpeedButton2->isEnabled());
    F_Prog->BitBtn3->click();
    QVERIFY(F_Prog->SpeedButton2->isEnabled());
}

void TeacherSettingsTest::impressionsKeepsTheLastExerciseAndAnswersAltI()
{
    startup::showPrintButtons(true);
    F_une->showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(F_une->widget()));
    // The choice is made before SpeedButton8 opens F_Prog, to show that the dialog opened from
    // F_une afterwards still has it.
    F_imp->RadioGroup1->setItemIndex(2);
    F_une->SpeedButton8->click();
    // F_Prog has become the active window, and keys and clicks are meant for F_une, so it is
    // brought back and waited for.
    F_une->widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F_une->widget()));
    int shown = -1;
    whenDialogOpen([&] {
        shown = F_imp->RadioGroup1->itemIndex();
        F_imp->close();
    });
    userinput::click(F_une->SpeedButton7->widget());
    QCOMPARE(shown, 2);
    QCOMPARE(exercice, 2);

    shown = -1;
    whenDialogOpen([&] {
        shown = F_imp->RadioGroup1->itemIndex();
        F_imp->close();
    });
    QVERIFY(QTest::qWaitForWindowActive(F_une->widget()));
    userinput::key(F_une->widget(), Qt::Key_I, Qt::AltModifier);
    QCOMPARE(shown, 2);
    QVERIFY(!F_imp->isVisible());
}

void TeacherSettingsTest::imprimerResultatsTakesTheFocusAndPreselects()
{
    startup::showPrintButtons(true);
    F_une->SpeedButton9->click();
    QVERIFY(QTest::qWaitForWindowActive(F_Prog->widget()));
    // No run is going, so the stop button is enabled by hand: a disabled widget cannot take the
    // focus, and Tab has to start from it.
    F_Prog->BitBtn3->setEnabled(true);
    F_Prog->BitBtn3->widget()->setFocus();
    userinput::key(F_Prog->widget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), F_Prog->SpeedButton2->widget());
    int shown = -1;
    whenDialogOpen([&] {
        shown = F_imp->RadioGroup1->itemIndex();
        F_imp->close();
    });
    userinput::key(F_Prog->widget(), Qt::Key_Space);
    // The window was opened by SpeedButton9, which gives choice 2; the screen reader case opens it
    // by SpeedButton10 and expects 3.
    QCOMPARE(shown, 2);
    QVERIFY(QTest::qWaitForWindowActive(F_Prog->widget()));
    // Reaching BitBtn1 also shows that closing the dialog gave the focus back to the print button,
    // since Tab counts from there.
    userinput::key(F_Prog->widget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), F_Prog->BitBtn1->widget());
}

void TeacherSettingsTest::aRunStartedFromThePrintButtonKeepsTheFocusOffFermer()
{
    startup::showPrintButtons(true);
    F_une->SpeedButton8->click();
    QVERIFY(QTest::qWaitForWindowActive(F_Prog->widget()));
    F_Prog->delayField(1)->setValue(10);
    // The run disables the button that has the focus, and Qt then passes the focus to the next
    // control in Tab order, which is BitBtn1. The program has to put it on the stop button,
    // BitBtn3, instead.
    F_Prog->SpeedButton2->widget()->setFocus();
    userinput::key(F_Prog->widget(), Qt::Key_B, Qt::AltModifier);
    QVERIFY(!F_Prog->SpeedButton2->isEnabled());
    QCOMPARE(QApplication::focusWidget(), F_Prog->BitBtn3->widget());
    // Return presses whatever has the focus: the window staying open and the print button being
    // enabled again show that it stopped the run and closed nothing.
    userinput::key(F_Prog->widget(), Qt::Key_Return);
    QVERIFY(F_Prog->isVisible());
    QVERIFY(F_Prog->SpeedButton2->isEnabled());
}

void TeacherSettingsTest::aScreenReaderPressesThemAndHearsAltI()
{
    F_une->showMaximized();
    QAccessibleInterface *printing =
        QAccessible::queryAccessibleInterface(F_une->SpeedButton7->widget());
    QVERIFY(printing && printing->actionInterface());
    const QString press = QAccessibleActionInterface::pressAction();
    // While the button is hidden, no press may be offered to a screen reader, which could
    // otherwise open the dialog without the setting.
    QVERIFY(!printing->actionInterface()->actionNames().contains(press));

    startup::showPrintButtons(true);
    // Asked of the same interface object as before, so the actions must follow the setting and not
    // be fixed when the object is made.
    QVERIFY(printing->actionInterface()->actionNames().contains(press));
    // Said with the button as the key that presses it, whichever way it is written.
    const QString binding = printing->actionInterface()->keyBindingsForAction(press).join(';');
    QVERIFY2(binding.contains("Alt") && binding.endsWith("i", Qt::CaseInsensitive),
             qPrintable(binding));
    QCOMPARE(printing->text(QAccessible::Name), QStringLiteral("Impressions"));
    bool opened = false;
    whenDialogOpen([&] {
        opened = true;
        F_imp->close();
    });
    printing->actionInterface()->doAction(press);
    // The press may take effect only on a later pass of the event loop, so the result is polled
    // for instead of read at once.
    QTRY_VERIFY(opened);

    F_une->SpeedButton10->click();
    QAccessibleInterface *results =
        QAccessible::queryAccessibleInterface(F_Prog->SpeedButton2->widget());
    QVERIFY(results->actionInterface()->actionNames().contains(press));
    int shown = -1;
    whenDialogOpen([&] {
        shown = F_imp->RadioGroup1->itemIndex();
        F_imp->close();
    });
    results->actionInterface()->doAction(press);
    QTRY_COMPARE(shown, 3);
}

void TeacherSettingsTest::settingOffChangesNothing()
{
    // Taken from a freshly built program before the setting is applied, so switching it off must
    // leave the start-up state exactly as it is.
    const QStringList before = everyControl();
    startup::showPrintButtons(false);
    QCOMPARE(everyControl(), before);
    QVERIFY(!F_une->SpeedButton7->isVisible());
    QVERIFY(!F_Prog->SpeedButton2->isVisible());
    // Hidden, Alt+I opens nothing.
    F_une->showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(F_une->widget()));
    userinput::key(F_une->widget(), Qt::Key_I, Qt::AltModifier);
    // Something that must not happen cannot be waited for, so the loop gets 50 ms in which a
    // delayed opening would show itself.
    QTest::qWait(50);
    QVERIFY(!F_imp->isVisible());
    QVERIFY(program_->errors.messages().isEmpty());
}

// The test class is declared in a .cpp file, so the output of moc for it has to be included below,
// after the class.
QTEST_MAIN(TeacherSettingsTest)
#include "test_teacher_settings.moc"
