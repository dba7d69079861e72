// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Faults that strike while a cycle runs, through the real event loop and real files: a picture
// removed or spoilt between two steps, the display window closed under the runner, and the printer
// chosen in "Configurer" taken away before "Imprimer". Each gives its error, if any, and the
// program goes on with every field as the pupil left it.
//
// The printing case needs a private CUPS and is skipped without CUPS_SERVER; it is run by
// tests/e2e/test_faults_printing.sh with
//   LUCIMAL_GONE_QUEUE   the queue chosen in "Configurer", then removed
//   LUCIMAL_QUEUE        a queue that stays, chosen for the next report
#include "cycle/U_prog.h"
#include "display/SegmentDisplay.h"
#include "display/U_simul.h"
#include "lesson/U_manuel.h"
#include "printing/U_imp.h"
#include "shell/U_une.h"
#include "tests/support/BytesRead.h"
#include "tests/support/CycleProbe.h"
#include "tests/support/ModalWait.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Colors.h"
#include "toolkit/Image.h"
#include "toolkit/Printer.h"
#include "toolkit/Timer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

namespace {

// The digits 0 to 9, the point on every other one: every segment turns on and off within
// one round, and each step changes some of them.
constexpr std::array<int, 10> digitCodes = {0x3F, 0x86, 0x5B, 0xCF, 0x66,
                                            0xED, 0x7D, 0x87, 0x7F, 0xEF};

using namespace cycleprobe;

// What the pupil typed into the programmer: values, delays and the number of steps.
struct Cycle
{
    QList<int> values;
    QList<int> delays;
    int count = 0;
    QList<bool> rowsShown;

    static Cycle now()
    {
        Cycle cycle;
        for (int step = 1; step <= 10; ++step) {
            cycle.values << F_Prog->valueField(step)->value();
            cycle.delays << F_Prog->delayField(step)->value();
            cycle.rowsShown << F_Prog->valueField(step)->isVisible();
        }
        cycle.count = F_Prog->SpinEdit11->value();
        return cycle;
    }
    bool operator==(const Cycle &) const = default;
};

void programDigits(int count)
{
    for (int step = 1; step <= 10; ++step) {
        F_Prog->valueField(step)->setValue(digitCodes[step - 1]);
        F_Prog->delayField(step)->setValue(0);
    }
    F_Prog->SpinEdit11->setValue(count);
}

using modalwait::whenModal;

// Runs action once the print selection dialog is shown modally.
void whenPrintDialogOpen(std::function<void()> action)
{
    modalwait::when([] { return F_imp->isModal() && F_imp->isVisible(); }, std::move(action));
}

// "Configurer": picks the queue in the standard print dialog and confirms it.
bool configure(const QString &queue)
{
    bool picked = false;
    whenModal<QPrintDialog>([&](QPrintDialog *dialog) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        const int index = printers ? printers->findText(queue) : -1;
        if (index >= 0) {
            printers->setCurrentIndex(index);
            picked = true;
            userinput::click(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok));
        } else {
            userinput::key(dialog, Qt::Key_Escape);
        }
    });
    userinput::click(F_imp->SpeedButton1->widget());
    return picked;
}

// "Imprimer", answering the name prompt.
bool printReport(const QString &name)
{
    bool asked = false;
    whenModal<QInputDialog>([&](QInputDialog *box) {
        asked = true;
        userinput::type(box, name);
        userinput::key(box, Qt::Key_Return);
    });
    userinput::click(F_imp->SpeedButton2->widget());
    return asked;
}

// What happens to a picture file under the running cycle.
enum class Spoil
{
    Remove,
    Text,   // overwritten with something that is not a bitmap
    Folder, // removed, and a folder of the same name made
};

} // namespace

Q_DECLARE_METATYPE(Spoil)

class FaultsWhileRunningTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pictureSpoiltBetweenTwoSteps_data();
    void pictureSpoiltBetweenTwoSteps();
    void pictureGrowsATailDuringAZeroSecondLoop();
    void displayClosedWhileRunning_data();
    void displayClosedWhileRunning();
    void printQueueGoneBetweenConfigureAndPrint();

private:
    void openExercise();
    void spoil(const QString &file, Spoil how);
    void restore(const QString &file);

    std::unique_ptr<ProgramFixture> program_;
};

void FaultsWhileRunningTest::initTestCase()
{
    tk::Application::instance().prepare();
    tk::Application::instance().setTitle(QStringLiteral("LUCIMAL"));
}

void FaultsWhileRunningTest::init()
{
    program_ = std::make_unique<ProgramFixture>();
}

void FaultsWhileRunningTest::cleanup()
{
    program_.reset();
}

void FaultsWhileRunningTest::openExercise()
{
    F_une->showMaximized();
    userinput::click(F_une->SpeedButton2->widget());
    QVERIFY(F_Prog->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(F_Prog->widget()));
}

void FaultsWhileRunningTest::pictureSpoiltBetweenTwoSteps_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("spoiltAfterTick");
    QTest::addColumn<QString>("error");
    const QString cannotOpen = QStringLiteral("Impossible d'ouvrir le fichier %1.");
    const QString incorrect = QStringLiteral("Image bitmap incorrecte.");
    // A lit and an unlit picture of each shape; in a loop, during the second round.
    QTest::newRow("1v.BMP removed, loop")
        << "1v.BMP" << Spoil::Remove << true << 12 << cannotOpen.arg("1v.BMP");
    QTest::newRow("0.BMP removed, loop")
        << "0.BMP" << Spoil::Remove << true << 13 << cannotOpen.arg("0.BMP");
    QTest::newRow("vir1.BMP no longer a bitmap, loop")
        << "vir1.BMP" << Spoil::Text << true << 14 << incorrect;
    QTest::newRow("vir0.BMP removed, once")
        << "vir0.BMP" << Spoil::Remove << false << 2 << cannotOpen.arg("vir0.BMP");
    QTest::newRow("1.BMP now a folder, once")
        << "1.BMP" << Spoil::Folder << false << 3 << cannotOpen.arg("1.BMP");
    QTest::newRow("0v.BMP no longer a bitmap, once")
        << "0v.BMP" << Spoil::Text << false << 1 << incorrect;
}

void FaultsWhileRunningTest::spoil(const QString &file, Spoil how)
{
    program_->folder.remove(file);
    if (how == Spoil::Text)
        program_->folder.write(file, "This picture was overwritten.\n");
    if (how == Spoil::Folder)
        QVERIFY(QDir(program_->folder.path()).mkdir(file));
}

void FaultsWhileRunningTest::restore(const QString &file)
{
    QDir(program_->folder.path()).rmdir(file);
    program_->folder.remove(file);
    program_->folder.write(file, TempDir::shippedFile(file));
}

void FaultsWhileRunningTest::pictureSpoiltBetweenTwoSteps()
{
    QFETCH(QString, file);
    QFETCH(Spoil, spoil);
    QFETCH(bool, loop);
    QFETCH(int, spoiltAfterTick);
    QFETCH(QString, error);
    openExercise();
    programDigits(10);
    const Cycle typed = Cycle::now();
    TickRecorder ticks;
    ticks.afterTick = [&] {
        if (ticks.steps.size() == spoiltAfterTick)
            this->spoil(file, spoil);
    };

    userinput::click((loop ? F_Prog->BitBtn2 : F_Prog->BitBtn4)->widget());
    QTRY_VERIFY_WITH_TIMEOUT(!program_->errors.messages().isEmpty(), 3000);
    QCOMPARE(program_->errors.messages(), QStringList{error});

    // The step that failed is the one shown and highlighted; nothing comes after it.
    const int stalledAt = etape;
    const qsizetype ticked = ticks.steps.size();
    QVERIFY(stalledAt >= 1 && stalledAt <= 10);
    QCOMPARE(valeur, digitCodes[stalledAt - 1]);
    QCOMPARE(redSteps(), QList<int>{stalledAt});
    QVERIFY(!F_Prog->Timer1->isEnabled());
    QVERIFY(isRunningState());
    QTest::qWait(100);
    QCOMPARE(ticks.steps.size(), ticked);
    QCOMPARE(etape, stalledAt);
    QCOMPARE(program_->errors.messages().size(), 1);
    QVERIFY(Cycle::now() == typed);

    userinput::key(F_Prog->widget(), Qt::Key_S, Qt::AltModifier);
    QVERIFY(isStoppedState());
    QCOMPARE(redSteps(), QList<int>{stalledAt});
    QVERIFY(Cycle::now() == typed);

    // The file is back: a new loop plays every step again. A segment whose load failed is
    // put right the next time its state changes, so within one round.
    restore(file);
    ticks.afterTick = nullptr;
    ticks.steps.clear();
    ticks.codes.clear();
    userinput::click(F_Prog->BitBtn2->widget());
    QCOMPARE(etape, 1);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.steps.size() >= 25, 3000);
    userinput::click(F_Prog->BitBtn3->widget());
    QVERIFY(isStoppedState());
    for (qsizetype i = 0; i < ticks.steps.size(); ++i) {
        const int step = ticks.steps.at(i);
        QCOMPARE(step, int((i + 1) % 10 + 1));
        if (i >= 10)
            QCOMPARE(ticks.codes.at(i), digitCodes[step - 1]);
    }
    QCOMPARE(program_->errors.messages().size(), 1);
    QVERIFY(Cycle::now() == typed);
}

// A lit bar that becomes the same picture followed by 2 GB, between two steps of a loop with
// no delays: no error, every step shown, and each step reads the pictures' own bytes only.
void FaultsWhileRunningTest::pictureGrowsATailDuringAZeroSecondLoop()
{
    openExercise();
    programDigits(10);
    const QByteArray bar = TempDir::shippedFile(QStringLiteral("1.BMP"));
    QVERIFY(!bar.isEmpty());
    TickRecorder ticks;
    qint64 readBefore = -1;
    constexpr int grownAt = 12;
    constexpr int measuredFrom = 20;
    ticks.afterTick = [&] {
        if (ticks.steps.size() == grownAt)
            program_->folder.writeWithHole(QStringLiteral("1.BMP"), bar,
                                           qint64(2) * 1024 * 1024 * 1024);
        if (ticks.steps.size() == measuredFrom)
            readBefore = bytesReadSoFar();
    };

    userinput::click(F_Prog->BitBtn2->widget());
    constexpr int measuredTicks = 100;
    QTRY_VERIFY_WITH_TIMEOUT(ticks.steps.size() >= measuredFrom + measuredTicks, 20000);
    const qint64 read = bytesReadSoFar() - readBefore;
    const qsizetype ticked = ticks.steps.size() - measuredFrom;
    userinput::click(F_Prog->BitBtn3->widget());
    QVERIFY(isStoppedState());
    QCOMPARE(program_->errors.messages(), QStringList());
    for (qsizetype i = 10; i < ticks.steps.size(); ++i)
        QCOMPARE(ticks.codes.at(i), digitCodes[ticks.steps.at(i) - 1]);
    // At most eight pictures a step, each a few kilobytes.
    const qint64 allowed = ticked * 8 * 10 * 1024;
    QVERIFY2(readBefore >= 0 && read <= allowed,
             qPrintable(QStringLiteral("%1 bytes read in %2 steps").arg(read).arg(ticked)));
}

void FaultsWhileRunningTest::displayClosedWhileRunning_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("backByLesson");
    QTest::newRow("Fermer, back with the lesson") << false << true;
    QTest::newRow("close box, back with the lesson") << true << true;
    QTest::newRow("Fermer, back with the programmer") << false << false;
    QTest::newRow("close box, back with the programmer") << true << false;
}

void FaultsWhileRunningTest::displayClosedWhileRunning()
{
    QFETCH(bool, closeBox);
    QFETCH(bool, backByLesson);
    openExercise();
    programDigits(7);
    const Cycle typed = Cycle::now();
    TickRecorder ticks;
    userinput::click(F_Prog->BitBtn2->widget());
    QTRY_VERIFY_WITH_TIMEOUT(ticks.steps.size() >= 3, 2000);

    if (closeBox)
        F_simul->widget()->close();
    else
        userinput::click(F_simul->BitBtn2->widget());
    QVERIFY(!F_simul->isVisible());

    // Unseen, the cycle goes on and the hidden display keeps up with it.
    const qsizetype closedAt = ticks.steps.size();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.steps.size() >= closedAt + 10, 2000);
    QVERIFY(!F_simul->isVisible());
    QVERIFY(isRunningState());
    QCOMPARE(ticks.codes.last(), digitCodes[ticks.steps.last() - 1]);
    QCOMPARE(redSteps(), QList<int>{ticks.steps.last()});

    if (backByLesson) {
        userinput::click(F_une->SpeedButton1->widget());
        QVERIFY(F_manuel->isVisible());
        QVERIFY(F_simul->isVisible());
        // The lesson redraws it unlit; the cycle keeps stepping on it.
        const qsizetype shownAt = ticks.steps.size();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.steps.size() >= shownAt + 10, 2000);
        QVERIFY(F_simul->isVisible());
        QVERIFY(isRunningState());
        userinput::click(F_Prog->BitBtn3->widget());
    } else {
        userinput::click(F_Prog->BitBtn1->widget());
        QVERIFY(!F_Prog->isVisible());
        openExercise();
        QVERIFY(F_simul->isVisible());
        QCOMPARE(shownCode(), 0);
    }
    QVERIFY(isStoppedState());
    QVERIFY(program_->errors.messages().isEmpty());
    QVERIFY(Cycle::now() == typed);
}

void FaultsWhileRunningTest::printQueueGoneBetweenConfigureAndPrint()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        QSKIP("needs a private CUPS: run through tests/e2e/test_faults_printing.sh");
    const QString gone = qEnvironmentVariable("LUCIMAL_GONE_QUEUE");
    const QString stays = qEnvironmentVariable("LUCIMAL_QUEUE");
    QVERIFY(!gone.isEmpty() && !stays.isEmpty());

    // A loop runs behind the print dialog all along, as it may in class.
    openExercise();
    programDigits(4);
    const Cycle typed = Cycle::now();
    TickRecorder ticks;
    userinput::click(F_Prog->BitBtn2->widget());

    bool configured = false, firstAsked = false, secondConfigured = false, secondAsked = false;
    QStringList afterGone;
    int choice = -1;
    qsizetype ticksBehindTheDialog = 0;
    whenPrintDialogOpen([&] {
        F_imp->RadioGroup1->setItemIndex(1);
        configured = configure(gone);
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), gone});
        firstAsked = printReport(QStringLiteral("Martin Léa 5B"));
        afterGone = program_->errors.messages();
        choice = F_imp->RadioGroup1->itemIndex();
        const qsizetype ticksBefore = ticks.steps.size();
        for (int wait = 0; wait < 200 && ticks.steps.size() == ticksBefore; ++wait)
            QTest::qWait(10);
        ticksBehindTheDialog = ticks.steps.size() - ticksBefore;
        // The pupil picks a printer that is there and prints again.
        secondConfigured = configure(stays);
        secondAsked = printReport(QStringLiteral("Martin Léa 5B"));
        userinput::click(F_imp->CancelBtn->widget());
    });
    F_une->SpeedButton7Click();

    QVERIFY(configured);
    QVERIFY(firstAsked);
    QCOMPARE(afterGone, QStringList{QStringLiteral("Imprimante sélectionnée incorrecte.")});
    QCOMPARE(choice, 1);
    QVERIFY(secondConfigured);
    QVERIFY(secondAsked);
    QCOMPARE(program_->errors.messages(), afterGone);
    QCOMPARE(tk::Printer::instance().device().printerName(), stays);
    QVERIFY(!tk::Printer::instance().isPrinting());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Behind the dialogs the cycle went on stepping, untouched.
    QVERIFY(!F_imp->isVisible());
    QVERIFY(isRunningState());
    QVERIFY(ticksBehindTheDialog > 0);
    QCOMPARE(F_imp->RadioGroup1->itemIndex(), 1);
    QVERIFY(Cycle::now() == typed);
    userinput::click(F_Prog->BitBtn3->widget());
    QVERIFY(isStoppedState());
}

QTEST_MAIN(FaultsWhileRunningTest)
#include "test_faults_while_running.moc"
