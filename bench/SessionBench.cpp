// A pupil's session in the real windows, each figure next to the cheapest thing that could do
// the same job on this machine:
// - a lesson click, box ticked through to the display window repainted, against reading and
//   decoding the same eight picture files with Qt and nothing else;
// - the cycle runner looping with every delay 0, against a bare precise Qt timer re-armed the
//   same way: step periods, and the CPU time spent while looping;
// - resident memory before and after the clicks and the steps;
// - one report printed to a PDF file, from the name confirmed to the file closed, against the
//   same lines drawn on a bare Qt printer.
//
//   lucimal-bench-session [STEPS [CLICKS [PRINTS]]]   run in a folder holding the pictures
#include "ProcessStats.h"
#include "Report.h"
#include "Summary.h"

#include "cycle/U_prog.h"
#include "display/SegmentDisplay.h"
#include "display/U_simul.h"
#include "lesson/U_manuel.h"
#include "printing/U_imp.h"
#include "shell/Startup.h"
#include "shell/U_une.h"
#include "toolkit/Application.h"
#include "toolkit/Printer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QInputDialog>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr int warmUpClicks = 100;
constexpr int warmUpSteps = 200;
constexpr double clickRatioLimit = 1.5;
constexpr double medianRatioLimit = 1.10;
constexpr double p99LimitMs = 12.0;
constexpr double cpuLimitPercent = 5.0;
constexpr double growthLimitMiB = 1.0;

double milliseconds(std::int64_t ns)
{
    return double(ns) / 1e6;
}

// Processes events until the condition holds, or for at most a second.
void processUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void settle(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Counts the paint events of the display window's eight segment images.
class PaintCounter : public QObject
{
public:
    PaintCounter()
    {
        for (int segment = 0; segment < 8; ++segment)
            F_simul->segmentImage(segment)->widget()->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// --- Lesson click ------------------------------------------------------------------------

QAbstractButton *lessonBox(int k)
{
    tk::CheckBox *const boxes[] = {F_manuel->CheckBox1, F_manuel->CheckBox2, F_manuel->CheckBox3,
                                   F_manuel->CheckBox4, F_manuel->CheckBox5, F_manuel->CheckBox6,
                                   F_manuel->CheckBox7, F_manuel->CheckBox8};
    return static_cast<QAbstractButton *>(boxes[k % 8]->widget());
}

// One tick or untick, until the display window has repainted: the segment that changed is
// drawn in the same pass as every other part of the windows waiting to be drawn.
[[gnu::noinline]] std::int64_t timeClick(int k, PaintCounter &painted)
{
    painted.count = 0;
    const std::int64_t start = stats::monotonicNs();
    lessonBox(k)->click();
    processUntil([&] { return painted.count >= 1; });
    return stats::monotonicNs() - start;
}

// The floor: the eight files the click read, read and decoded by Qt alone.
[[gnu::noinline]] std::int64_t timeBareDecoding(std::int16_t value)
{
    const std::int64_t start = stats::monotonicNs();
    for (int segment = 7; segment >= 0; --segment) {
        QImageReader reader(
            QString::fromLatin1(display::pictureFile(segment, display::isLit(value, segment))));
        QImage picture;
        if (!reader.read(&picture))
            std::fprintf(stderr, "bare decoding failed: %s\n", qPrintable(reader.errorString()));
    }
    return stats::monotonicNs() - start;
}

void openLesson()
{
    F_manuel->show();
    settle(100);
    PaintCounter painted;
    for (int k = 0; k < warmUpClicks; ++k)
        timeClick(k * 3, painted);
}

void benchLessonClicks(int clicks)
{
    PaintCounter painted;
    std::vector<double> program, floor;
    for (int k = 0; k < clicks; ++k) {
        // Every third box in turn, so that the value and the pictures keep changing.
        program.push_back(milliseconds(timeClick(k * 3, painted)));
        floor.push_back(milliseconds(timeBareDecoding(valeurmanuel)));
    }
    const Summary clickSummary = summarise(program);
    const Summary floorSummary = summarise(floor);
    report::row("lesson click to display repainted (ms, median)", clickSummary.median,
                floorSummary.median, "ratio <= 1.5",
                report::atMost(clickSummary.median / floorSummary.median, clickRatioLimit));
    report::row("lesson click to display repainted (ms, p99)", clickSummary.p99, floorSummary.p99,
                "", report::Verdict::None);
}

// --- Cycle step --------------------------------------------------------------------------

struct Ticks
{
    std::vector<qint64> times;
    std::int64_t cpu = 0;
    std::int64_t wall = 0;
};

void appendPeriods(const std::vector<qint64> &times, std::vector<double> &periods)
{
    for (std::size_t i = 1; i < times.size(); ++i)
        periods.push_back(milliseconds(times[i] - times[i - 1]));
}

// A precise timer stopped and started again at every tick, as the runner does with its own.
Ticks bareTimerTicks(int steps)
{
    Ticks ticks;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        timer.stop();
        ticks.times.push_back(stats::monotonicNs());
        if (int(ticks.times.size()) > steps) {
            loop.quit();
            return;
        }
        timer.start(10);
    });
    const std::int64_t cpu = stats::cpuNs();
    ticks.times.push_back(stats::monotonicNs());
    timer.start(10);
    loop.exec();
    ticks.cpu = stats::cpuNs() - cpu;
    ticks.wall = ticks.times.back() - ticks.times.front();
    return ticks;
}

// The programmer's loop through its own buttons and timer; the time of each step start.
Ticks runnerTicks(int steps)
{
    Ticks ticks;
    QEventLoop loop;
    F_Prog->Timer1->onTimer = [&] {
        ticks.times.push_back(stats::monotonicNs());
        F_Prog->Timer1Timer();
        if (int(ticks.times.size()) > steps) {
            F_Prog->BitBtn3->click();
            loop.quit();
        }
    };
    const std::int64_t cpu = stats::cpuNs();
    ticks.times.push_back(stats::monotonicNs());
    F_Prog->BitBtn2->click();
    loop.exec();
    ticks.cpu = stats::cpuNs() - cpu;
    ticks.wall = ticks.times.back() - ticks.times.front();
    F_Prog->Timer1->onTimer = [] { F_Prog->Timer1Timer(); };
    return ticks;
}

// The ten digits, so that every step changes a few segments and loads their pictures.
void programDigits()
{
    const int digits[] = {63, 6, 91, 79, 102, 109, 125, 7, 127, 111};
    for (int step = 1; step <= 10; ++step) {
        F_Prog->valueField(step)->setValue(digits[step - 1]);
        F_Prog->delayField(step)->setValue(0);
    }
    F_Prog->SpinEdit11->setValue(10);
}

void openProgrammer()
{
    exercice = 1;
    F_Prog->show();
    programDigits();
    runnerTicks(warmUpSteps);
}

double cpuPercent(std::int64_t cpu, std::int64_t wall)
{
    return wall > 0 ? 100.0 * double(cpu) / double(wall) : 0;
}

void benchCycleSteps(int steps)
{
    // Alternate the two in rounds so that both meet the same state of the machine.
    std::vector<double> bare, runner;
    std::int64_t bareCpu = 0, bareWall = 0, runnerCpu = 0, runnerWall = 0;
    const int perRound = (steps + rounds - 1) / rounds;
    const int barePerRound = std::max(200, perRound / 5);
    for (int round = 0; round < rounds; ++round) {
        const Ticks b = bareTimerTicks(barePerRound);
        appendPeriods(b.times, bare);
        bareCpu += b.cpu;
        bareWall += b.wall;
        const Ticks r = runnerTicks(perRound);
        appendPeriods(r.times, runner);
        runnerCpu += r.cpu;
        runnerWall += r.wall;
    }
    const Summary b = summarise(bare);
    const Summary r = summarise(runner);
    report::row("cycle step period, delay 0 (ms, median)", r.median, b.median, "ratio <= 1.10",
                report::atMost(r.median / b.median, medianRatioLimit));
    report::row("cycle step period, delay 0 (ms, p99)", r.p99, b.p99, "< 12 ms",
                report::below(r.p99, p99LimitMs));
    report::row("cycle step period, delay 0 (ms, max)", r.max, b.max, "", report::Verdict::None);
    const double runnerPercent = cpuPercent(runnerCpu, runnerWall);
    report::row("CPU while looping (% of one core)", runnerPercent, cpuPercent(bareCpu, bareWall),
                "< 5 %", report::below(runnerPercent, cpuLimitPercent));
    report::row("CPU per cycle step (ms)", milliseconds(runnerCpu) / double(r.count),
                milliseconds(bareCpu) / double(b.count), "", report::Verdict::None);
}

// --- Printing ----------------------------------------------------------------------------

struct PrintedLine
{
    QPointF topLeft; // points from the sheet's corner
    QString text;
};

// The lines of a printed PDF page and their places, as poppler reads them.
std::vector<PrintedLine> linesOf(const QString &pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(20000))
        return {};
    std::vector<PrintedLine> lines;
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    QStringList words;
    QPointF corner;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("line")) {
            corner = QPointF(xml.attributes().value(QLatin1String("xMin")).toDouble(),
                             xml.attributes().value(QLatin1String("yMin")).toDouble());
            words.clear();
        }
        if (xml.isStartElement() && xml.name() == QLatin1String("word"))
            words << xml.readElementText();
        if (xml.isEndElement() && xml.name() == QLatin1String("line"))
            lines.push_back({corner, words.join(QLatin1Char(' '))});
    }
    return lines;
}

// Answers the name prompt as soon as it is open; notes when the name is confirmed.
void answerPrompt(std::int64_t &confirmed)
{
    auto answer = std::make_shared<std::function<void()>>();
    *answer = [answer, &confirmed] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(1, *answer);
            return;
        }
        box->setTextValue(QStringLiteral("Martin Léa 5B"));
        confirmed = stats::monotonicNs();
        box->accept();
        *answer = nullptr;
    };
    QTimer::singleShot(0, *answer);
}

std::int64_t timeReport(const QString &pdf)
{
    tk::Printer::instance().device().setOutputFileName(pdf);
    std::int64_t confirmed = 0;
    answerPrompt(confirmed);
    F_imp->SpeedButton2->click();
    const std::int64_t closed = stats::monotonicNs();
    if (!QFile::exists(pdf) || confirmed == 0) {
        std::fprintf(stderr, "the report was not printed to %s\n", qPrintable(pdf));
        std::exit(2);
    }
    return closed - confirmed;
}

// The floor: the same lines at the same places, in the same font, on a bare Qt PDF printer.
std::int64_t timeBarePage(QPrinter &printer, const std::vector<PrintedLine> &lines,
                          const QFont &font, const QString &pdf)
{
    const std::int64_t start = stats::monotonicNs();
    printer.setOutputFileName(pdf);
    QPainter painter(&printer);
    painter.setFont(font);
    const double pixelsPerPoint = printer.resolution() / 72.0;
    const QPointF origin =
        printer.pageLayout().paintRect(QPageLayout::Point).topLeft() * pixelsPerPoint;
    for (const PrintedLine &line : lines)
        painter.drawText(line.topLeft * pixelsPerPoint - origin +
                             QPointF(0, painter.fontMetrics().ascent()),
                         line.text);
    painter.end();
    return stats::monotonicNs() - start;
}

void benchPrinting(int prints)
{
    QTemporaryDir folder;
    F_imp->RadioGroup1->setItemIndex(0);
    std::vector<double> program, floor;
    const QString first = folder.filePath(QStringLiteral("report-0.pdf"));
    timeReport(first);
    const std::vector<PrintedLine> lines = linesOf(first);
    QPrinter bare(QPrinter::ScreenResolution);
    bare.setOutputFormat(QPrinter::PdfFormat);
    const QFont font = tk::Printer::instance().font().toQFont();
    for (int k = 1; k <= prints; ++k) {
        const QString name = QStringLiteral("%1.pdf").arg(k);
        program.push_back(
            milliseconds(timeReport(folder.filePath(QStringLiteral("report-") + name))));
        floor.push_back(milliseconds(
            timeBarePage(bare, lines, font, folder.filePath(QStringLiteral("bare-") + name))));
    }
    const Summary p = summarise(program);
    const Summary f = summarise(floor);
    report::row("report printed to PDF, name confirmed to file closed (ms, median)", p.median,
                f.median, "", report::Verdict::None);
}

double mebibytes(long kib)
{
    return double(kib) / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qt(argc, argv);
    const int steps = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 10000;
    const int clicks = argc > 2 ? std::max(100, std::atoi(argv[2])) : 1000;
    const int prints = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;

    tk::Application &application = tk::Application::instance();
    application.prepare();
    application.setTitle(QStringLiteral("LUCIMAL"));
    QStringList errors;
    application.setErrorReport([&](const QString &text) { errors << text; });
    startup::createWindows();
    F_une->showMaximized();
    settle(200);

    // Warm up both windows first: what is measured is what the session adds.
    openLesson();
    openProgrammer();
    settle(100);
    const long before = stats::residentKiB();

    benchLessonClicks(clicks);
    benchCycleSteps(steps);
    settle(100);
    const long after = stats::residentKiB();
    const double growth = mebibytes(after - before);
    report::row(QStringLiteral("resident memory growth over %1 clicks and %2 steps (MiB)")
                    .arg(clicks)
                    .arg(steps)
                    .toStdString(),
                growth, 0, "< 1 MiB", report::below(growth, growthLimitMiB));

    benchPrinting(prints);
    application.destroyForms();

    if (!errors.isEmpty()) {
        std::fprintf(stderr, "error while running: %s\n",
                     qPrintable(errors.join(QLatin1String(" / "))));
        return 2;
    }
    return 0;
}
