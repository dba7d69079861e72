// Times the cycle runner's steps with every delay 0, in the real window code, next to a bare
// precise Qt timer re-armed the same way, and checks the two targets: the runner's median
// step period within 10 % of the bare timer's, and its 99th percentile under 12 ms.
//
//   lucimal-bench-cycle [STEPS]     run in a folder holding the segment pictures
#include "cycle/U_prog.h"
#include "shell/Startup.h"
#include "toolkit/Application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr double medianTolerance = 0.10;
constexpr double p99LimitMs = 12.0;

struct Summary
{
    std::size_t count = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
};

Summary summarise(std::vector<double> periods)
{
    std::sort(periods.begin(), periods.end());
    Summary summary;
    summary.count = periods.size();
    if (periods.empty())
        return summary;
    const std::size_t n = periods.size();
    summary.median = n % 2 ? periods[n / 2] : (periods[n / 2 - 1] + periods[n / 2]) / 2;
    const std::size_t p99Index = std::min(n - 1, (n * 99 + 99) / 100 - 1);
    summary.p99 = periods[p99Index];
    summary.max = periods.back();
    return summary;
}

// Appends the gaps between successive times, in milliseconds.
void appendPeriods(const std::vector<qint64> &times, std::vector<double> &periods)
{
    for (std::size_t i = 1; i < times.size(); ++i)
        periods.push_back(double(times[i] - times[i - 1]) / 1e6);
}

// A precise timer stopped and started again at every tick, as the runner does with its own.
std::vector<qint64> bareTimerTicks(int steps, const QElapsedTimer &clock)
{
    std::vector<qint64> times;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        timer.stop();
        times.push_back(clock.nsecsElapsed());
        if (int(times.size()) > steps) {
            loop.quit();
            return;
        }
        timer.start(10);
    });
    times.push_back(clock.nsecsElapsed());
    timer.start(10);
    loop.exec();
    return times;
}

// The programmer's loop through its own buttons and timer; the time of each step start.
std::vector<qint64> runnerTicks(int steps, const QElapsedTimer &clock)
{
    std::vector<qint64> times;
    QEventLoop loop;
    F_Prog->Timer1->onTimer = [&] {
        times.push_back(clock.nsecsElapsed());
        F_Prog->Timer1Timer();
        if (int(times.size()) > steps) {
            F_Prog->BitBtn3->click();
            loop.quit();
        }
    };
    times.push_back(clock.nsecsElapsed());
    F_Prog->BitBtn2->click();
    loop.exec();
    return times;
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

void printRow(const char *name, const Summary &s)
{
    std::printf("%-16s %7zu %10.3f %10.3f %10.3f\n", name, s.count, s.median, s.p99, s.max);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 1000;

    tk::Application &application = tk::Application::instance();
    application.prepare();
    application.setTitle(QStringLiteral("LUCIMAL"));
    QStringList errors;
    application.setErrorReport([&](const QString &text) { errors << text; });
    startup::createWindows();
    F_Prog->show();
    programDigits();

    // Alternate the two in rounds so that both meet the same state of the machine.
    QElapsedTimer clock;
    clock.start();
    std::vector<double> bare, runner;
    const int perRound = (steps + rounds - 1) / rounds;
    for (int round = 0; round < rounds; ++round) {
        appendPeriods(bareTimerTicks(perRound, clock), bare);
        appendPeriods(runnerTicks(perRound, clock), runner);
    }
    application.destroyForms();

    if (!errors.isEmpty()) {
        std::fprintf(stderr, "error while running: %s\n",
                     qPrintable(errors.join(QLatin1String(" / "))));
        return 2;
    }

    const Summary bareSummary = summarise(bare);
    const Summary runnerSummary = summarise(runner);
    std::printf("%-16s %7s %10s %10s %10s\n", "step period (ms)", "steps", "median", "p99", "max");
    printRow("bare Qt timer", bareSummary);
    printRow("cycle runner", runnerSummary);

    const double medianLimit = bareSummary.median * (1 + medianTolerance);
    const bool medianOk = runnerSummary.median <= medianLimit;
    const bool p99Ok = runnerSummary.p99 < p99LimitMs;
    std::printf("\nmedian within 10 %% of the bare timer's (<= %.3f ms): %s\n", medianLimit,
                medianOk ? "met" : "MISSED");
    std::printf("99th percentile under %.0f ms: %s\n", p99LimitMs, p99Ok ? "met" : "MISSED");
    return medianOk && p99Ok ? 0 : 1;
}
