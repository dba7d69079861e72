// Printing through the system's printing service. Run by tests/e2e/test_print_cups.sh, one
// function at a time, against a private CUPS it has set up for that function; without
// CUPS_SERVER every function is skipped.
//
//   LUCIMAL_QUEUE            the queue to print on (chosen as in the print dialog)
//   LUCIMAL_REFUSING_QUEUE   a queue that refuses every job
//   LUCIMAL_PRINTED_PDF      the page that came out of the queue, to be checked
#include "cycle/U_prog.h"
#include "printing/U_imp.h"
#include "shell/Startup.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Printer.h"

#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// Every reported error, with whether the busy cursor was up when it was shown.
struct Reports
{
    QStringList messages;
    QList<bool> busy;

    Reports()
    {
        tk::Application::instance().setErrorReport([this](const QString &text) {
            messages << text;
            busy << (QApplication::overrideCursor() != nullptr);
        });
    }
    ~Reports() { tk::Application::instance().resetErrorReport(); }
};

void answerPrompt(const QString &name, bool *asked)
{
    auto attempts = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box) {
            if (++*attempts < 500)
                QTimer::singleShot(10, *poll);
            return;
        }
        *asked = true;
        userinput::type(box, name);
        userinput::key(box, Qt::Key_Return);
        *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
}

// Exercise 4 with three steps: the date, the name, then eleven lines from row 5 to row 15.
void printThreeSteps(bool *asked)
{
    F_Prog->SpinEdit11->setValue(3);
    F_imp->RadioGroup1->setItemIndex(3);
    answerPrompt(QStringLiteral("Martin Léa 5B"), asked);
    F_imp->SpeedButton2->click();
}

void choose(const QString &queue)
{
    tk::Printer &printer = tk::Printer::instance();
    printer.device().setOutputFormat(QPrinter::NativeFormat);
    printer.device().setPrinterName(queue);
    printer.setChosen();
}

struct InkBand
{
    int top;
    int bottom;
    int left;
};

// The runs of inked rows of a page, top to bottom.
QList<InkBand> inkBands(const QImage &page)
{
    QList<InkBand> bands;
    bool inBand = false;
    for (int row = 0; row < page.height(); ++row) {
        const uchar *pixels = page.constScanLine(row);
        int left = -1;
        for (int column = 0; column < page.width() && left < 0; ++column) {
            if (pixels[column] < 128)
                left = column;
        }
        if (left >= 0 && !inBand)
            bands << InkBand{row, row, left};
        if (left >= 0) {
            bands.back().bottom = row;
            bands.back().left = std::min(bands.back().left, left);
        }
        inBand = left >= 0;
    }
    return bands;
}

} // namespace

class PrintCupsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noPrinterReportsBeforeTheBusyCursor();
    void printsOnTheDefaultQueue();
    void printedPageHoldsTheReportLines();
    void chosenQueueThatIsGoneIsIncorrect();
    void refusedJobIsReportedAndTheNextReportPrints();
};

void PrintCupsTest::initTestCase()
{
    if (env("CUPS_SERVER").isEmpty())
        QSKIP("needs a private CUPS: run through tests/e2e/test_print_cups.sh");
    tk::Application::instance().prepare();
    tk::Application::instance().setTitle(QStringLiteral("LUCIMAL"));
}

void PrintCupsTest::init()
{
    startup::createWindows();
}

void PrintCupsTest::cleanup()
{
    tk::Application::instance().destroyForms();
}

void PrintCupsTest::noPrinterReportsBeforeTheBusyCursor()
{
    Reports reports;
    bool asked = false;
    printThreeSteps(&asked);
    QVERIFY(asked); // the name comes first
    QCOMPARE(reports.messages,
             QStringList{QStringLiteral("Aucune imprimante par défaut sélectionnée.")});
    QCOMPARE(reports.busy, QList<bool>{false});
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!tk::Printer::instance().isPrinting());
}

void PrintCupsTest::printsOnTheDefaultQueue()
{
    Reports reports;
    bool asked = false;
    printThreeSteps(&asked);
    QVERIFY(asked);
    QCOMPARE(reports.messages, QStringList{});
    QCOMPARE(tk::Printer::instance().device().printerName(), env("LUCIMAL_QUEUE"));
}

void PrintCupsTest::printedPageHoldsTheReportLines()
{
    const QString pdf = env("LUCIMAL_PRINTED_PDF");
    if (pdf.isEmpty())
        QSKIP("checks the page printed by printsOnTheDefaultQueue");
    QTemporaryDir dir;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-gray"),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                  dir.filePath("page")});
    QVERIFY(render.waitForFinished(30000));
    const QImage page = QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_Grayscale8);
    QVERIFY(!page.isNull());

    // cups-pdf's fonts do not come back as text: read the rows of ink instead. Rows 2 and 3
    // hold the header, rows 5 to 15 the body, one line per row.
    const QList<InkBand> bands = inkBands(page);
    QCOMPARE(bands.size(), 13);
    const int pitch = bands[1].top - bands[0].top;
    QVERIFY(pitch > 0);
    QVERIFY(std::abs(bands[2].top - bands[1].top - 2 * pitch) <= 3); // row 4 is empty
    for (int band = 3; band < bands.size(); ++band)
        QVERIFY2(std::abs(bands[band].top - bands[band - 1].top - pitch) <= 2,
                 qPrintable(QString::number(band)));
    // Titles and step labels start 5 X units left of the values and delays.
    const int titles = bands[2].left;
    for (const int step : {4, 7, 10})
        QVERIFY(std::abs(bands[step].left - titles) <= 2);
    for (const int entry : {3, 5, 6, 8, 9, 11, 12})
        QVERIFY(bands[entry].left > titles + 20);
}

void PrintCupsTest::chosenQueueThatIsGoneIsIncorrect()
{
    const QString queue = env("LUCIMAL_QUEUE");
    choose(queue);
    QCOMPARE(tk::Printer::instance().device().printerName(), queue);
    QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}), 0);

    Reports reports;
    bool asked = false;
    printThreeSteps(&asked);
    QVERIFY(asked);
    QCOMPARE(reports.messages, QStringList{QStringLiteral("Imprimante sélectionnée incorrecte.")});
    QCOMPARE(reports.busy, QList<bool>{false});
}

void PrintCupsTest::refusedJobIsReportedAndTheNextReportPrints()
{
    const QString refusing = env("LUCIMAL_REFUSING_QUEUE");
    choose(refusing);
    Reports reports;
    bool asked = false;
    printThreeSteps(&asked);
    QCOMPARE(reports.messages.size(), 1);
    QVERIFY2(reports.messages[0].startsWith(
                 QStringLiteral("Échec de l'impression sur %1 : ").arg(refusing)),
             qPrintable(reports.messages[0]));
    QCOMPARE(reports.busy, QList<bool>{false});
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!tk::Printer::instance().isPrinting());

    reports.messages.clear();
    choose(env("LUCIMAL_QUEUE"));
    printThreeSteps(&asked);
    QCOMPARE(reports.messages, QStringList{});
}

QTEST_MAIN(PrintCupsTest)
#include "test_print_cups.moc"
