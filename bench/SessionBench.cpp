// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// A pupil's session in the real windows, each figure next to the cheapest thing that could do
// the same job on this machine:
// - a lesson click, box ticked through to the display window repainted, against reading and
//   decoding the same eight picture files with Qt and nothing else, and against only reading
//   their bytes;
// - the cycle runner looping with every delay 0, against a bare precise Qt timer re-armed the
//   same way: step periods, and the CPU time spent while looping, the program's and, when
//   LUCIMAL_BENCH_X_SERVER_PID names the X server, the server's;
// - resident memory before and after the clicks and the steps;
// - one report printed to a PDF file, from the name confirmed to the file closed, against the
//   same lines drawn on a bare Qt printer.
//
//   lucimal-bench-session [STEPS [CLICKS [PRINTS [LABEL]]]]   run in a folder holding the
//   pictures; PRINTS 0 prints nothing; LABEL names the platform in the rows (default offscreen)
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
#include "toolkit/DisplayConnection.h"
#include "toolkit/Printer.h"
#include "toolkit/ServerLook.h"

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
#include <string>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr int warmUpClicks = 100;
constexpr int warmUpSteps = 200;
constexpr double clickDecodingRatioLimit = 1.0;
constexpr double clickReadingRatioLimit = 2.0;
constexpr double medianRatioLimit = 1.05;
constexpr double p99MarginMs = 1.0;
constexpr double cpuLimitPercent = 2.5;
constexpr double growthLimitMiB = 1.0;

// The platform named in every row.
std::string platform = "offscreen";

std::string labelled(const std::string &what, const std::string &unit)
{
    return what + ", " + platform + " (" + unit + ")";
}

// CPU time of the X server; 0 without one.
std::int64_t serverCpuNs()
{
    static const char *pid = std::getenv("LUCIMAL_BENCH_X_SERVER_PID");
    return pid ? stats::cpuNsOf(std::atoi(pid)) : 0;
}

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

// Counts the paint events of the display window's eight segment images, and of the lesson's
// readout, which every click changes.
class PaintCounter : public QObject
{
public:
    PaintCounter()
    {
        for (int segment = 0; segment < 8; ++segment)
            F_simul->segmentImage(segment)->widget()->installEventFilter(this);
        F_manuel->Label1->widget()->installEventFilter(this);
    }
    int count = 0;
    int readout = 0;

    // The click is drawn: the lesson's repaint is over, and the display's, unless the X
    // server shows every segment's picture itself (tk::ServerLook), which Qt then never
    // repaints.
    bool clickDrawn() const
    {
        return readout >= 1 && (count >= 1 || tk::ServerLook::shownCount() >= 8);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (watched == F_manuel->Label1->widget())
                ++readout;
            else
                ++count;
        }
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
    painted.readout = 0;
    const std::int64_t start = stats::monotonicNs();
    lessonBox(k)->click();
    processUntil([&] { return painted.clickDrawn(); });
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

// The lower floor: the same eight files read into memory, nothing decoded.
[[gnu::noinline]] std::int64_t timeBareReading(std::int16_t value)
{
    const std::int64_t start = stats::monotonicNs();
    for (int segment = 7; segment >= 0; --segment) {
        QFile file(
            QString::fromLatin1(display::pictureFile(segment, display::isLit(value, segment))));
        if (!file.open(QIODevice::ReadOnly) || file.readAll().isEmpty())
            std::fprintf(stderr, "bare reading failed: %s\n", qPrintable(file.fileName()));
    }
    return stats::monotonicNs() - start;
}

// Tells when a widget has been painted.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *widget) { widget->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

// A window's first opening, which makes its controls' widgets: from its show() to the first
// painting of one of its controls, drawn in the same pass as the others.
void timeFirstOpening(const std::string &what, tk::Form &form, const tk::Control &drawn)
{
    const std::int64_t start = stats::monotonicNs();
    form.show();
    FirstPaint painted(drawn.widget());
    processUntil([&] { return painted.seen; });
    const double opening = milliseconds(stats::monotonicNs() - start);
    report::row(labelled("first opening of the " + what + ", show to painted", "ms"), opening, 0,
                "", report::Verdict::None);
}

void openLesson()
{
    timeFirstOpening("lesson window", *F_manuel, *F_manuel->Label1);
    settle(100);
    PaintCounter painted;
    for (int k = 0; k < warmUpClicks; ++k)
        timeClick(k * 3, painted);
}

void benchLessonClicks(int clicks)
{
    PaintCounter painted;
    std::vector<double> program, decoding, reading;
    for (int k = 0; k < clicks; ++k) {
        // Every third box in turn, so that the value and the pictures keep changing.
        program.push_back(milliseconds(timeClick(k * 3, painted)));
        decoding.push_back(milliseconds(timeBareDecoding(valeurmanuel)));
        reading.push_back(milliseconds(timeBareReading(valeurmanuel)));
    }
    const Summary click = summarise(program);
    const Summary decoded = summarise(decoding);
    const Summary read = summarise(reading);
    report::row(
        labelled("lesson click to display repainted, against read and decode", "ms, median"),
        click.median, decoded.median, "ratio <= 1.0",
        report::atMost(click.median / decoded.median, clickDecodingRatioLimit));
    report::row(labelled("lesson click to display repainted, against read only", "ms, median"),
                click.median, read.median, "ratio <= 2.0",
                report::atMost(click.median / read.median, clickReadingRatioLimit));
    report::row(labelled("lesson click to display repainted, against read and decode", "ms, p99"),
                click.p99, decoded.p99, "", report::Verdict::None);
}

// --- Cycle step --------------------------------------------------------------------------

struct Ticks
{
    std::vector<qint64> times;
    std::int64_t cpu = 0;
    std::int64_t serverCpu = 0;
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
    const std::int64_t serverCpu = serverCpuNs();
    ticks.times.push_back(stats::monotonicNs());
    timer.start(10);
    loop.exec();
    ticks.cpu = stats::cpuNs() - cpu;
    ticks.serverCpu = serverCpuNs() - serverCpu;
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
    const std::int64_t serverCpu = serverCpuNs();
    ticks.times.push_back(stats::monotonicNs());
    F_Prog->BitBtn2->click();
    loop.exec();
    ticks.cpu = stats::cpuNs() - cpu;
    ticks.serverCpu = serverCpuNs() - serverCpu;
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
    timeFirstOpening("cycle programmer", *F_Prog, *F_Prog->BitBtn2);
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
    Ticks bareTotal, runnerTotal;
    const auto add = [](Ticks &total, const Ticks &round) {
        total.cpu += round.cpu;
        total.serverCpu += round.serverCpu;
        total.wall += round.wall;
    };
    const int perRound = (steps + rounds - 1) / rounds;
    const int barePerRound = std::max(200, perRound / 5);
    for (int round = 0; round < rounds; ++round) {
        const Ticks b = bareTimerTicks(barePerRound);
        appendPeriods(b.times, bare);
        add(bareTotal, b);
        const Ticks r = runnerTicks(perRound);
        appendPeriods(r.times, runner);
        add(runnerTotal, r);
    }
    const Summary b = summarise(bare);
    const Summary r = summarise(runner);
    report::row(labelled("cycle step period, delay 0", "ms, median"), r.median, b.median,
                "ratio <= 1.05", report::atMost(r.median / b.median, medianRatioLimit));
    report::row(labelled("cycle step period, delay 0", "ms, p99"), r.p99, b.p99, "<= floor + 1 ms",
                report::atMost(r.p99, b.p99 + p99MarginMs));
    report::row(labelled("cycle step period, delay 0", "ms, max"), r.max, b.max, "",
                report::Verdict::None);
    const double runnerPercent = cpuPercent(runnerTotal.cpu, runnerTotal.wall);
    report::row(labelled("CPU while looping, the program", "% of one core"), runnerPercent,
                cpuPercent(bareTotal.cpu, bareTotal.wall), "<= 2.5 %",
                report::atMost(runnerPercent, cpuLimitPercent));
    if (std::getenv("LUCIMAL_BENCH_X_SERVER_PID"))
        report::row(labelled("CPU while looping, the X server", "% of one core"),
                    cpuPercent(runnerTotal.serverCpu, runnerTotal.wall),
                    cpuPercent(bareTotal.serverCpu, bareTotal.wall), "", report::Verdict::None);
    report::row(labelled("CPU per cycle step, the program", "ms"),
                milliseconds(runnerTotal.cpu) / double(r.count),
                milliseconds(bareTotal.cpu) / double(b.count), "", report::Verdict::None);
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
    report::row(labelled("report printed to PDF, name confirmed to file closed", "ms, median"),
                p.median, f.median, "", report::Verdict::None);
}

double mebibytes(long kib)
{
    return double(kib) / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    // The program's own connection to the display, as its start-up makes it.
    tk::prepareDisplayConnection();
    QApplication qt(argc, argv);
    const int steps = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 10000;
    const int clicks = argc > 2 ? std::max(100, std::atoi(argv[2])) : 1000;
    const int prints = argc > 3 ? std::max(0, std::atoi(argv[3])) : 20;
    if (argc > 4)
        platform = argv[4];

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
    report::row(labelled(QStringLiteral("resident memory growth over %1 clicks and %2 steps")
                             .arg(clicks)
                             .arg(steps)
                             .toStdString(),
                         "MiB"),
                growth, 0, "< 1 MiB", report::below(growth, growthLimitMiB));

    if (prints > 0)
        benchPrinting(prints);
    application.destroyForms();

    if (!errors.isEmpty()) {
        std::fprintf(stderr, "error while running: %s\n",
                     qPrintable(errors.join(QLatin1String(" / "))));
        return 2;
    }
    return 0;
}
