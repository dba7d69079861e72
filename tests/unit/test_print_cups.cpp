// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Printing through the system's printing service. Run by tests/e2e/test_print_cups.sh, one
// function at a time, against a private CUPS it has set up for that function; without
// CUPS_SERVER every function is skipped.
//
//   LUCIMAL_QUEUE            the queue to print on (chosen as in the print dialog)
//   LUCIMAL_REFUSING_QUEUE   a queue that refuses every job
//   LUCIMAL_PRINTED_PDF      the page that came out of the queue, to be checked
//   LUCIMAL_GRID             where the printing function writes the grid it printed on
//   LUCIMAL_PAPER            the paper the page must be on, in points ("612x792")
#include "cycle/U_prog.h"
#include "printing/U_imp.h"
#include "shell/Startup.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Printer.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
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
    void printedPageIsOnThePrintersPaper();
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
    if (!env("LUCIMAL_GRID").isEmpty()) {
        // The grid in device pixels, and where the printable area starts on the paper.
        QPrinter &device = tk::Printer::instance().device();
        const QRectF printable = device.pageLayout().paintRectPoints();
        QFile grid(env("LUCIMAL_GRID"));
        QVERIFY(grid.open(QIODevice::WriteOnly));
        grid.write(QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                       .arg(unitex)
                       .arg(unitey)
                       .arg(device.resolution())
                       .arg(printable.left())
                       .arg(printable.top())
                       .arg(device.width())
                       .arg(device.height())
                       .toUtf8());
    }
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

// The page as poppler reads it back: its paper, and each line of text with its top-left corner,
// in points from the paper's top-left corner. The tops are the text's own; cups-pdf's fonts
// lose some letters on the way back ("L"), so the left edges are those of the ink.
struct PrintedPage
{
    QSizeF paper;
    QList<QPointF> lines;
    QList<InkBand> ink; // in half points

    static PrintedPage read(const QString &pdf)
    {
        PrintedPage page;
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished(30000);
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts"))
                .match(QString::fromUtf8(info.readAllStandardOutput()));
        if (size.hasMatch())
            page.paper = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        text.waitForFinished(30000);
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""));
        auto words = word.globalMatch(QString::fromUtf8(text.readAllStandardOutput()));
        while (words.hasNext()) {
            const QRegularExpressionMatch match = words.next();
            const QPointF corner(match.captured(1).toDouble(), match.captured(2).toDouble());
            // Words of one line share their top; a line starts at its leftmost word.
            auto line = std::find_if(page.lines.begin(), page.lines.end(), [&](QPointF known) {
                return std::abs(known.y() - corner.y()) < 1.0;
            });
            if (line == page.lines.end())
                page.lines << corner;
            else
                line->setX(std::min(line->x(), corner.x()));
        }
        std::sort(page.lines.begin(), page.lines.end(),
                  [](QPointF a, QPointF b) { return a.y() < b.y(); });
        QTemporaryDir dir;
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-gray"),
                      QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                      dir.filePath("page")});
        render.waitForFinished(30000);
        page.ink =
            inkBands(QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_Grayscale8));
        return page;
    }
};

void PrintCupsTest::printedPageIsOnThePrintersPaper()
{
    const QString pdf = env("LUCIMAL_PRINTED_PDF");
    if (pdf.isEmpty() || env("LUCIMAL_GRID").isEmpty())
        QSKIP("checks the page and grid printed by printsOnTheDefaultQueue");
    const QStringList paper = env("LUCIMAL_PAPER").split(QLatin1Char('x'));
    QCOMPARE(paper.size(), 2);
    QFile gridFile(env("LUCIMAL_GRID"));
    QVERIFY(gridFile.open(QIODevice::ReadOnly));
    const QStringList grid = QString::fromUtf8(gridFile.readAll()).simplified().split(' ');
    QCOMPARE(grid.size(), 7);
    const double unitX = grid[0].toDouble(), unitY = grid[1].toDouble();
    const double pointsPerPixel = 72.0 / grid[2].toDouble();
    const QPointF origin(grid[3].toDouble(), grid[4].toDouble());
    const QSizeF printable(grid[5].toDouble() * pointsPerPixel,
                           grid[6].toDouble() * pointsPerPixel);

    PrintedPage page = PrintedPage::read(pdf);
    QCOMPARE(page.paper, QSizeF(paper[0].toDouble(), paper[1].toDouble()));
    // The printer's own printable area lies on that paper, and the grid is made from it.
    QVERIFY(origin.x() >= 0 && origin.y() >= 0);
    QVERIFY(origin.x() + printable.width() <= page.paper.width() + 1);
    QVERIFY(origin.y() + printable.height() <= page.paper.height() + 1);
    QCOMPARE(int(unitX), int(grid[5].toInt() / 60));

    // Exercise 4 with three steps: (column, row) of each line in grid units.
    const QList<QPoint> cells = {{5, 2},  {5, 3},   {5, 5},   {10, 6}, {5, 7},   {10, 8}, {10, 9},
                                 {5, 10}, {10, 11}, {10, 12}, {5, 13}, {10, 14}, {10, 15}};
    QCOMPARE(page.lines.size(), cells.size());
    QCOMPARE(page.ink.size(), cells.size());
    for (qsizetype line = 0; line < cells.size(); ++line) {
        page.lines[line].setX(page.ink[line].left / 2.0);
        const QPointF expected(origin.x() + cells[line].x() * unitX * pointsPerPixel,
                               origin.y() + cells[line].y() * unitY * pointsPerPixel);
        const QString where = QStringLiteral("line %1 at %2, %3, expected %4, %5")
                                  .arg(line)
                                  .arg(page.lines[line].x())
                                  .arg(page.lines[line].y())
                                  .arg(expected.x())
                                  .arg(expected.y());
        // The ink starts at the glyph's side bearing, less than two points in.
        QVERIFY2(page.lines[line].x() > expected.x() - 1.0, qPrintable(where));
        QVERIFY2(page.lines[line].x() < expected.x() + 2.0, qPrintable(where));
        QVERIFY2(std::abs(page.lines[line].y() - expected.y()) < 3.0, qPrintable(where));
        if (line > 0) {
            const double pitch = page.lines[line].y() - page.lines[line - 1].y();
            const double rows = cells[line].y() - cells[line - 1].y();
            QVERIFY2(std::abs(pitch - rows * unitY * pointsPerPixel) < 0.5, qPrintable(where));
        }
    }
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
    // The print system's reason, in French whatever the locale the program runs under.
    QCOMPARE(reports.messages,
             QStringList{QStringLiteral("Échec de l'impression sur %1 : l'imprimante refuse les "
                                        "impressions.")
                             .arg(refusing)});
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
