// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// A print system that stops answering or dies in the middle of a print, with a cycle looping
// behind: the program goes on, the cycle keeps stepping, the error says in French what
// happened, and the next print works once the print system is back. Run by
// tests/e2e/test_print_cups_faults.sh, one function at a time, against a private CUPS; without
// CUPS_SERVER every function is skipped.
//
//   LUCIMAL_QUEUE       the default queue, a cups-pdf one
//   LUCIMAL_CUPSD_PID   the private cupsd, stopped (SIGSTOP) or killed by the test
//   LUCIMAL_OTHER_QUEUE another queue, to pick in the print dialog
#include "cycle/U_prog.h"
#include "printing/U_imp.h"
#include "shell/U_une.h"
#include "tests/support/CycleProbe.h"
#include "tests/support/ModalWait.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/Printer.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace cycleprobe;
using modalwait::whenModal;

// Far above the printer's own bounds, far below "for as long as the print system is stopped".
constexpr qint64 generousMilliseconds = 90000;

pid_t cupsd()
{
    return pid_t(qEnvironmentVariableIntValue("LUCIMAL_CUPSD_PID"));
}

QString queue()
{
    return qEnvironmentVariable("LUCIMAL_QUEUE");
}

// The state letter /proc gives the scheduler: 'T' once stopped, 'Z' once dead (a dead one that
// its parent has not waited for still takes signals).
char cupsdState()
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(cupsd()));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && end + 2 < line.size() ? line.at(end + 2) : '?';
}

void signalCupsd(int signal)
{
    QVERIFY(cupsd() > 0);
    QCOMPARE(::kill(cupsd(), signal), 0);
    if (signal == SIGSTOP) {
        // A stop is delivered in its own time; a scheduler already dead is another situation.
        QTRY_VERIFY_WITH_TIMEOUT(cupsdState() == 'T' || cupsdState() == 'Z', 5000);
        QCOMPARE(cupsdState(), 'T');
    }
}

// Connections that the stopped scheduler's socket holds for it, each waiting to be accepted,
// until its queue is full and the socket takes no more.
class QueuedConnections
{
public:
    QueuedConnections()
    {
        const QByteArray path = qgetenv("CUPS_SERVER");
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // The kernel's queue holds at most a few thousand: far more tries than that.
        for (int tries = 0; tries < 100000; ++tries) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return;
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
                full_ = errno == EAGAIN;
                ::close(fd);
                return;
            }
            fds_.push_back(fd);
        }
    }
    ~QueuedConnections()
    {
        for (const int fd : fds_)
            ::close(fd);
    }
    QueuedConnections(const QueuedConnections &) = delete;
    QueuedConnections &operator=(const QueuedConnections &) = delete;
    bool full() const { return full_; }

private:
    std::vector<int> fds_;
    bool full_ = false;
};

// "Imprimer" for exercise 4; atPrompt runs while the name prompt is open, before the name is
// typed.
bool printReport(const std::function<void()> &atPrompt = {})
{
    bool asked = false;
    whenModal<QInputDialog>([&](QInputDialog *box) {
        asked = true;
        if (atPrompt)
            atPrompt();
        userinput::type(box, QStringLiteral("Martin Léa 5B"));
        userinput::key(box, Qt::Key_Return);
    });
    F_imp->RadioGroup1->setItemIndex(3);
    F_imp->SpeedButton2->click();
    return asked;
}

// A page begun and drawn, then handed over to the print system by endDoc; what endDoc raised.
QString handOver(const std::function<void()> &beforeEnd)
{
    tk::Printer &printer = tk::Printer::instance();
    printer.beginDoc();
    printer.textOut(50, 50, QStringLiteral("Lucimal : exercice 4"));
    beforeEnd();
    try {
        printer.endDoc();
    } catch (const tk::Error &error) {
        return error.text();
    }
    return {};
}

// The prompt's look for the printer has ended: asking for the Qt printer waits behind it.
void printerFound()
{
    QCOMPARE(tk::Printer::instance().device().printerName(), queue());
}

// Escapes Qt's print dialog whenever it comes up, for as long as the watch lives: a watch that
// saw nothing ends with it, whatever the machine's speed.
class PrintDialogWatch
{
public:
    PrintDialogWatch()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
                shown_ = true;
                userinput::key(dialog, Qt::Key_Escape);
            }
        });
        poll_.start(10);
    }
    bool shown() const { return shown_; }

private:
    QTimer poll_;
    bool shown_ = false;
};

} // namespace

class PrintCupsFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stoppedDuringThePrompt();
    void stoppedDuringTheHandOver();
    void stoppedWithItsConnectionsFull();
    void stoppedBeforeConfigure();
    void stoppedWhileTheDialogIsOpen();
    void killedDuringAJob_data();
    void killedDuringAJob();

private:
    // Runs action with a cycle looping behind it; the number of steps it took meanwhile.
    qsizetype stepsDuring(const std::function<void()> &action);
    // How long the last action took, in milliseconds.
    qint64 lastTook_ = 0;

    std::unique_ptr<ProgramFixture> program_;
    std::unique_ptr<TickRecorder> ticks_;
    bool stopped_ = false;
};

void PrintCupsFaultsTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        QSKIP("needs a private CUPS: run through tests/e2e/test_print_cups_faults.sh");
    tk::Application::instance().prepare();
    tk::Application::instance().setTitle(QStringLiteral("LUCIMAL"));
}

void PrintCupsFaultsTest::init()
{
    program_ = std::make_unique<ProgramFixture>(ProgramFixture::Data::Shipped);
    F_une->showMaximized();
    userinput::click(F_une->SpeedButton2->widget());
    QVERIFY(QTest::qWaitForWindowActive(F_Prog->widget()));
    for (int step = 1; step <= 10; ++step) {
        F_Prog->valueField(step)->setValue(step);
        F_Prog->delayField(step)->setValue(0);
    }
    F_Prog->SpinEdit11->setValue(4);
    ticks_ = std::make_unique<TickRecorder>();
    userinput::click(F_Prog->BitBtn2->widget());
    QVERIFY(isRunningState());
}

void PrintCupsFaultsTest::cleanup()
{
    if (stopped_)
        ::kill(cupsd(), SIGCONT);
    stopped_ = false;
    ticks_.reset();
    program_.reset();
}

qsizetype PrintCupsFaultsTest::stepsDuring(const std::function<void()> &action)
{
    const qsizetype before = ticks_->steps.size();
    QElapsedTimer clock;
    clock.start();
    action();
    lastTook_ = clock.elapsed();
    qInfo("took %lld ms, %lld steps meanwhile", lastTook_, qint64(ticks_->steps.size() - before));
    return ticks_->steps.size() - before;
}

void PrintCupsFaultsTest::stoppedDuringThePrompt()
{
    bool asked = false;
    const qsizetype steps = stepsDuring([&] {
        asked = printReport([this] {
            signalCupsd(SIGSTOP);
            stopped_ = true;
        });
    });
    QVERIFY(asked);
    QCOMPARE(program_->errors.messages(),
             QStringList{QStringLiteral("Le système d'impression ne répond pas.")});
    // A step lasts 10 ms: the cycle went on all through the wait of several seconds.
    QVERIFY2(steps > 50, qPrintable(QString::number(steps)));
    // Not a speed target: a call that waited for the print system to come back would end only
    // after the test's own end.
    QVERIFY2(lastTook_ < generousMilliseconds, qPrintable(QString::number(lastTook_)));
    QVERIFY(isRunningState());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!tk::Printer::instance().isPrinting());

    // Back, it prints the next report (the harness finds the page).
    signalCupsd(SIGCONT);
    stopped_ = false;
    program_->errors.clear();
    QVERIFY(printReport());
    QCOMPARE(program_->errors.messages(), QStringList{});
}

void PrintCupsFaultsTest::stoppedDuringTheHandOver()
{
    QString failure;
    const qsizetype steps = stepsDuring([&] {
        failure = handOver([this] {
            signalCupsd(SIGSTOP);
            stopped_ = true;
        });
    });
    QCOMPARE(failure,
             QStringLiteral("Échec de l'impression sur %1 : le système d'impression ne répond pas")
                 .arg(queue()));
    QVERIFY2(steps > 50, qPrintable(QString::number(steps)));
    // Not a speed target: a call that waited for the print system to come back would end only
    // after the test's own end.
    QVERIFY2(lastTook_ < generousMilliseconds, qPrintable(QString::number(lastTook_)));
    QVERIFY(isRunningState());
    QVERIFY(!tk::Printer::instance().isPrinting());

    // The page given up on does not come out when the print system goes on (the harness
    // counts the pages); the next one does.
    signalCupsd(SIGCONT);
    stopped_ = false;
    QTest::qWait(3000);
    QVERIFY(printReport());
    QCOMPARE(program_->errors.messages(), QStringList{});
}

// A stopped or stuck scheduler whose socket holds all the connections it can: a connection is
// refused at once and libcups finds no default printer, as on a machine without any, yet the
// print system is there and has not answered.
void PrintCupsFaultsTest::stoppedWithItsConnectionsFull()
{
    signalCupsd(SIGSTOP);
    stopped_ = true;
    QueuedConnections queued;
    QVERIFY(queued.full());
    QVERIFY(printReport());
    QCOMPARE(program_->errors.messages(),
             QStringList{QStringLiteral("Le système d'impression ne répond pas.")});
    QVERIFY(isRunningState());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!tk::Printer::instance().isPrinting());
}

void PrintCupsFaultsTest::stoppedBeforeConfigure()
{
    printerFound();
    signalCupsd(SIGSTOP);
    stopped_ = true;
    auto watch = std::make_unique<PrintDialogWatch>();
    const qsizetype steps = stepsDuring([] { F_imp->SpeedButton1->click(); });
    QCOMPARE(program_->errors.messages(),
             QStringList{QStringLiteral("Le système d'impression ne répond pas.")});
    QVERIFY(!watch->shown());
    QVERIFY2(steps > 50, qPrintable(QString::number(steps)));
    // Not a speed target: a call that waited for the print system to come back would end only
    // after the test's own end.
    QVERIFY2(lastTook_ < generousMilliseconds, qPrintable(QString::number(lastTook_)));
    QVERIFY(isRunningState());

    signalCupsd(SIGCONT);
    stopped_ = false;
    program_->errors.clear();
    watch = std::make_unique<PrintDialogWatch>();
    F_imp->SpeedButton1->click();
    QVERIFY(watch->shown());
    QCOMPARE(program_->errors.messages(), QStringList{});
}

// Qt's print dialog asks the print system itself, on the user-interface thread: each of its
// waits is bounded, so picking another printer in it while the print system is stopped
// ends, after a few seconds, instead of stopping the program for minutes.
void PrintCupsFaultsTest::stoppedWhileTheDialogIsOpen()
{
    const QString other = qEnvironmentVariable("LUCIMAL_OTHER_QUEUE");
    QVERIFY(!other.isEmpty());
    bool picked = false;
    qint64 took = -1;
    whenModal<QPrintDialog>([&](QPrintDialog *dialog) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        const int index = printers ? printers->findText(other) : -1;
        if (index >= 0 && index != printers->currentIndex()) {
            signalCupsd(SIGSTOP);
            stopped_ = true;
            QElapsedTimer clock;
            clock.start();
            printers->setCurrentIndex(index);
            took = clock.elapsed();
            picked = true;
        }
        userinput::key(dialog, Qt::Key_Escape);
    });
    F_imp->SpeedButton1->click();
    QVERIFY(picked);
    qInfo("picking a printer with the print system stopped took %lld ms", took);
    QVERIFY2(took < generousMilliseconds, qPrintable(QString::number(took)));

    // Back, the report prints on the default printer, the dialog having been cancelled.
    signalCupsd(SIGCONT);
    stopped_ = false;
    program_->errors.clear();
    QVERIFY(printReport());
    QCOMPARE(program_->errors.messages(), QStringList{});
}

void PrintCupsFaultsTest::killedDuringAJob_data()
{
    QTest::addColumn<bool>("duringThePrompt");
    // The default queue is found while the name is typed, and the print system dies then.
    QTest::newRow("prompt") << true;
    // It dies while the page is handed over.
    QTest::newRow("hand-over") << false;
}

void PrintCupsFaultsTest::killedDuringAJob()
{
    QFETCH(bool, duringThePrompt);
    const QString failure =
        QStringLiteral(
            "Échec de l'impression sur %1 : impossible de joindre le système d'impression")
            .arg(queue());
    if (duringThePrompt) {
        QVERIFY(printReport([] {
            printerFound();
            signalCupsd(SIGKILL);
        }));
        QCOMPARE(program_->errors.messages(), QStringList{failure + QLatin1Char('.')});
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    } else {
        printerFound();
        QCOMPARE(handOver([] { signalCupsd(SIGKILL); }), failure);
    }
    QVERIFY(!tk::Printer::instance().isPrinting());
    QVERIFY(isRunningState());
}

QTEST_MAIN(PrintCupsFaultsTest)
#include "test_print_cups_faults.moc"
