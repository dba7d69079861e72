// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// A long classroom session in the real windows: the cycle programmer loops ten steps with
// every delay 0 while the lesson is clicked every second, for MINUTES minutes. It follows
// - resident memory and open file descriptors, sampled every ten seconds;
// - every step the runner starts: the step index, the red highlight and the pictures the
//   display window shows, checked after each tick against what that step must show;
// - every lesson click: the value it makes and the display drawn in full.
// It prints the figures as a table and exits non-zero when a step or a click went wrong, an
// error was reported, or memory or descriptors kept growing.
//
//   lucimal-bench-soak [MINUTES [SAMPLES.csv]]   run offscreen in a folder holding the pictures
#include "cycle/U_prog.h"
#include "display/SegmentDisplay.h"
#include "display/U_simul.h"
#include "lesson/U_manuel.h"
#include "shell/Startup.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Colors.h"
#include "toolkit/Image.h"
#include "toolkit/Timer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int stepCount = 10;
constexpr int lessonClickMs = 1000;
constexpr int sampleMs = 10000;
constexpr int nominalStepMs = 10;
// Memory may settle during the first minute (caches, fonts); growth is measured after it.
constexpr qint64 warmUpMs = 60000;
constexpr long growthLimitKiB = 1024;
constexpr int reportedFaults = 10;

// The digits 0 to 9, the decimal point on every other one, so that each step changes
// segments and the display visibly counts.
constexpr std::array<int, stepCount> stepCodes = {0x3F, 0x86, 0x5B, 0xCF, 0x66,
                                                  0xED, 0x7D, 0x87, 0x7F, 0xEF};

using Segments = std::array<bool, 8>;

struct Sample
{
    qint64 ms;
    long rssKiB;
    int fds;
};

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    return fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// The listing itself holds one descriptor while it reads; that one is the same every time.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

Segments segmentsOf(std::int16_t value)
{
    Segments lit{};
    for (int segment = 0; segment < 8; ++segment)
        lit[segment] = display::isLit(value, segment);
    return lit;
}

// The two pictures of every segment, decoded once from the files the program reads.
class SegmentPictures
{
public:
    SegmentPictures()
    {
        for (int segment = 0; segment < 8; ++segment) {
            for (const bool lit : {false, true}) {
                QFile file(QString::fromLatin1(display::pictureFile(segment, lit)));
                if (!file.open(QIODevice::ReadOnly))
                    qFatal("soak: no picture %s in the current folder",
                           qPrintable(file.fileName()));
                pictures_[segment][lit] = tk::Image::decodeBitmap(file.readAll());
            }
        }
    }

    // Whether the display window shows exactly these segments lit.
    bool shows(const Segments &expected) const
    {
        for (int segment = 0; segment < 8; ++segment) {
            if (F_simul->segmentImage(segment)->picture() != pictures_[segment][expected[segment]])
                return false;
        }
        return true;
    }

private:
    std::array<std::array<QImage, 2>, 8> pictures_;
};

// Follows the runner from the outside: its tick still runs the window's own handler, then the
// step it started is checked. The display is modelled by the program's own rule: a step
// changes only the segments that differ from the runner's own flags, a lesson click redraws
// all eight.
class StepWatcher
{
public:
    explicit StepWatcher(const SegmentPictures &pictures) : pictures_(pictures)
    {
        F_Prog->Timer1->onTimer = [this] {
            F_Prog->Timer1Timer();
            ++ticks;
            checkStep();
        };
    }

    // The first step is started by the run button itself, not by a tick.
    void startedByButton() { checkStep(); }

    void lessonRedrew() { shown_ = segmentsOf(valeurmanuel); }

    qint64 ticks = 0;
    qint64 stepsChecked = 0;
    qint64 stepsShown = 0;
    qint64 outOfOrder = 0;
    qint64 wrongHighlight = 0;
    qint64 wrongPictures = 0;

private:
    void checkStep()
    {
        ++stepsChecked;
        const int expected = previous_ >= nbetapes ? 1 : previous_ + 1;
        const bool inOrder = etape == expected && valeur == stepCodes[etape - 1];
        if (!inOrder) {
            ++outOfOrder;
            fault("step %d after %d, value %d", etape, previous_, valeur);
        }
        previous_ = etape;

        const Segments wanted = segmentsOf(valeur);
        for (int segment = 0; segment < 8; ++segment) {
            if (wanted[segment] != flags_[segment])
                shown_[segment] = flags_[segment] = wanted[segment];
        }
        const bool highlighted = onlyRed(etape);
        if (!highlighted) {
            ++wrongHighlight;
            fault("step %d not the only red field", etape);
        }
        const bool pictured = pictures_.shows(shown_) && allume == flags_;
        if (!pictured) {
            ++wrongPictures;
            fault("step %d: the display does not show its segments", etape);
        }
        if (inOrder && highlighted && pictured)
            ++stepsShown;
    }

    static bool onlyRed(int step)
    {
        for (int k = 1; k <= stepCount; ++k) {
            const QColor base = F_Prog->valueField(k)->fieldColor();
            if ((base == tk::color::red) != (k == step))
                return false;
        }
        return true;
    }

    template <class... Args> void fault(const char *format, Args... args)
    {
        if (++faults_ > reportedFaults)
            return;
        std::fprintf(stderr, "soak: tick %lld: ", static_cast<long long>(ticks));
        std::fprintf(stderr, format, args...);
        std::fputc('\n', stderr);
    }

    const SegmentPictures &pictures_;
    int previous_ = 0;
    int faults_ = 0;
    Segments flags_{};
    Segments shown_{};
};

// Clicks the lesson's boxes in turn through the window system, each click checked by the
// value it makes; the handler itself still runs, the model follows it.
class LessonClicker
{
public:
    explicit LessonClicker(StepWatcher &watcher) : watcher_(watcher)
    {
        for (tk::CheckBox *box : boxes()) {
            const std::function<void()> handler = box->onClick;
            box->onClick = [this, handler] {
                handler();
                watcher_.lessonRedrew();
                ++handled;
            };
        }
    }

    void clickNext()
    {
        tk::CheckBox *box = boxes()[next_ % 8];
        next_ += 3; // every third box, so that all eight turn and the value keeps changing
        const qint64 before = handled;
        const bool wasChecked = box->isChecked();
        userinput::click(box->widget());
        ++clicks;
        if (handled != before + 1 || box->isChecked() == wasChecked || valeurmanuel != sum())
            ++lost;
    }

    qint64 clicks = 0;
    qint64 handled = 0;
    qint64 lost = 0;

private:
    static std::array<tk::CheckBox *, 8> boxes()
    {
        return {F_manuel->CheckBox1, F_manuel->CheckBox2, F_manuel->CheckBox3, F_manuel->CheckBox4,
                F_manuel->CheckBox5, F_manuel->CheckBox6, F_manuel->CheckBox7, F_manuel->CheckBox8};
    }

    static int sum()
    {
        int value = 0;
        for (int segment = 0; segment < 8; ++segment) {
            if (boxes()[segment]->isChecked())
                value += 1 << segment;
        }
        return value;
    }

    StepWatcher &watcher_;
    int next_ = 0;
};

void programTheCycle()
{
    for (int step = 1; step <= stepCount; ++step) {
        F_Prog->valueField(step)->setValue(stepCodes[step - 1]);
        F_Prog->delayField(step)->setValue(0);
    }
    F_Prog->SpinEdit11->setValue(stepCount);
}

void writeSamples(const QString &path, const std::vector<Sample> &samples)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "soak: cannot write %s\n", qPrintable(path));
        return;
    }
    file.write("seconds,rss_kib,fds\n");
    for (const Sample &s : samples)
        file.write(QByteArray::number(s.ms / 1000) + ',' + QByteArray::number(s.rssKiB) + ',' +
                   QByteArray::number(s.fds) + '\n');
}

const Sample &sampleAfterWarmUp(const std::vector<Sample> &samples)
{
    for (const Sample &s : samples) {
        if (s.ms >= warmUpMs)
            return s;
    }
    return samples.front();
}

void row(const char *what, const QString &value)
{
    std::printf("| %s | %s |\n", what, qPrintable(value));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    const double minutes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 30.0;
    const QString samplesPath = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (minutes <= 0) {
        std::fprintf(stderr, "usage: lucimal-bench-soak [MINUTES [SAMPLES.csv]]\n");
        return 2;
    }
    const qint64 durationMs = qint64(minutes * 60000);

    tk::Application &application = tk::Application::instance();
    application.prepare();
    application.setTitle(QStringLiteral("LUCIMAL"));
    QStringList errors;
    application.setErrorReport([&errors](const QString &text) {
        errors << text;
        std::fprintf(stderr, "soak: error reported: %s\n", qPrintable(text));
    });
    startup::createWindows();

    const SegmentPictures pictures;
    StepWatcher watcher(pictures);
    LessonClicker clicker(watcher);

    // Both windows that draw on the display are open, as in a classroom.
    F_manuel->show();
    F_Prog->show();
    programTheCycle();
    QCoreApplication::processEvents();

    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    const auto sample = [&] {
        samples.push_back({clock.elapsed(), residentKiB(), openDescriptors()});
    };
    sample();

    userinput::click(F_Prog->BitBtn2->widget());
    watcher.startedByButton();

    QTimer lessonTimer;
    QObject::connect(&lessonTimer, &QTimer::timeout, [&] { clicker.clickNext(); });
    lessonTimer.start(lessonClickMs);

    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        sample();
        const Sample &s = samples.back();
        if (s.ms / 1000 % 60 < sampleMs / 1000)
            std::fprintf(stderr, "soak: %lld min, %lld steps, %lld clicks, %ld KiB, %d fds\n",
                         static_cast<long long>(s.ms / 60000),
                         static_cast<long long>(watcher.stepsShown),
                         static_cast<long long>(clicker.clicks), s.rssKiB, s.fds);
    });
    sampler.start(sampleMs);

    QTimer::singleShot(durationMs, [&] {
        lessonTimer.stop();
        sampler.stop();
        sample();
        QCoreApplication::exit(0); // not quit(): that asks every window to close
    });
    qt.exec();
    const qint64 elapsedMs = clock.elapsed();

    userinput::click(F_Prog->BitBtn3->widget());
    const bool stopped = F_Prog->BitBtn4->isEnabled() && !F_Prog->BitBtn3->isEnabled();
    if (!samplesPath.isEmpty())
        writeSamples(samplesPath, samples);

    const Sample &first = samples.front();
    const Sample &settled = sampleAfterWarmUp(samples);
    const Sample &last = samples.back();
    const auto byRss = [](const Sample &a, const Sample &b) { return a.rssKiB < b.rssKiB; };
    const auto byFds = [](const Sample &a, const Sample &b) { return a.fds < b.fds; };
    const Sample &maxRss = *std::max_element(samples.begin(), samples.end(), byRss);
    // The thread pool that start-up fills ends its idle threads, and their event descriptors,
    // after 30 s: descriptors count from the minute.
    const auto settledAt = samples.begin() + (&settled - samples.data());
    const Sample &maxFds = *std::max_element(settledAt, samples.end(), byFds);
    const long growthKiB = last.rssKiB - settled.rssKiB;

    std::printf("| Soak, %.1f min | Figure |\n|---|---|\n", elapsedMs / 60000.0);
    row("duration (s)", QString::number(elapsedMs / 1000.0, 'f', 1));
    row("resident memory at start / after 1 min / at end / max (KiB)",
        QStringLiteral("%1 / %2 / %3 / %4 (at %5 s)")
            .arg(first.rssKiB)
            .arg(settled.rssKiB)
            .arg(last.rssKiB)
            .arg(maxRss.rssKiB)
            .arg(maxRss.ms / 1000));
    row("growth after the first minute (KiB)", QString::number(growthKiB));
    row("open file descriptors at start / after 1 min / at end / max after 1 min",
        QStringLiteral("%1 / %2 / %3 / %4")
            .arg(first.fds)
            .arg(settled.fds)
            .arg(last.fds)
            .arg(maxFds.fds));
    row("samples", QString::number(samples.size()));
    row("steps started (first by the button, then one per tick)",
        QString::number(watcher.stepsChecked));
    row("steps shown in order, highlighted and pictured", QString::number(watcher.stepsShown));
    row("steps out of order / wrong highlight / wrong pictures", QStringLiteral("%1 / %2 / %3")
                                                                     .arg(watcher.outOfOrder)
                                                                     .arg(watcher.wrongHighlight)
                                                                     .arg(watcher.wrongPictures));
    row("steps at the nominal 10 ms period", QString::number(elapsedMs / nominalStepMs));
    row("mean step period (ms)",
        QString::number(double(elapsedMs) / std::max<qint64>(1, watcher.stepsChecked), 'f', 3));
    row("lesson clicks / handled / lost",
        QStringLiteral("%1 / %2 / %3").arg(clicker.clicks).arg(clicker.handled).arg(clicker.lost));
    row("errors reported", QString::number(errors.size()));
    row("stopped by \"&Stopper l'exécution\"",
        stopped ? QStringLiteral("yes") : QStringLiteral("no"));

    const bool stepsOk = watcher.stepsChecked > 0 && watcher.stepsShown == watcher.stepsChecked;
    const bool clicksOk = clicker.clicks > 0 && clicker.lost == 0;
    const bool memoryOk = growthKiB <= growthLimitKiB && maxFds.fds <= settled.fds;
    const bool ok = stepsOk && clicksOk && memoryOk && errors.isEmpty() && stopped;
    std::printf("\nverdict: %s (memory growth limit %ld KiB after the first minute, "
                "descriptors never above their count after it)\n",
                ok ? "flat, every step shown" : "FAILED", growthLimitKiB);

    application.destroyForms();
    return ok ? 0 : 1;
}
