// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up time and resident memory of a program and its floors, started in turn many times:
// from the moment the launcher starts the process to its first frame painted on the display,
// and the resident memory a moment later. Prints the medians as rows of the benchmark table.
//
//   lucimal-bench-launch RUNS LABEL NAME COMMAND [ARGS...] -- NAME COMMAND [ARGS...] [-- ...]
//
// Every program writes "painted <monotonic ns>" on its standard output (bench/FirstFrame.h).
// The first program is the one measured, the second the peer its targets compare it with; any
// further one is a reference floor shown without a target.
#include "ProcessStats.h"
#include "Report.h"
#include "Summary.h"

#include <algorithm>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int warmUpRuns = 2;
constexpr int paintTimeoutMs = 20000;
// Long enough for the first events after the first frame to be handled before memory is read.
constexpr int settleMs = 300;
constexpr double startupRatioLimit = 1.10;
constexpr double memoryRatioLimit = 1.05;

struct Program
{
    std::string name;
    std::vector<char *> argv;
};

struct Sample
{
    double startupMs = 0;
    double residentMiB = 0;
};

pid_t spawn(const Program &program, int stdoutFd)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The programs' own messages would break up the table.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(stdoutFd, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(program.argv[0], program.argv.data());
        std::perror(program.argv[0]);
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int remainingMs(std::int64_t deadlineNs)
{
    const std::int64_t left = deadlineNs - stats::monotonicNs();
    return left > 0 ? int(left / 1000000) + 1 : 0;
}

std::optional<std::int64_t> paintedAt(int fd, std::int64_t deadlineNs)
{
    std::string received;
    while (remainingMs(deadlineNs) > 0) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, remainingMs(deadlineNs)) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;
        received.append(buffer, std::size_t(n));
        const std::size_t at = received.find("painted ");
        if (at != std::string::npos && received.find('\n', at) != std::string::npos)
            return std::strtoll(received.c_str() + at + 8, nullptr, 10);
    }
    return std::nullopt;
}

std::optional<Sample> runOnce(const Program &program)
{
    int pipeFds[2] = {-1, -1};
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    const std::int64_t started = stats::monotonicNs();
    const pid_t pid = spawn(program, pipeFds[1]);
    close(pipeFds[1]);
    const std::optional<std::int64_t> painted =
        paintedAt(pipeFds[0], started + std::int64_t(paintTimeoutMs) * 1000000);
    std::optional<Sample> sample;
    if (painted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        sample = Sample{double(*painted - started) / 1e6, double(stats::residentKiB(pid)) / 1024};
    } else {
        std::fprintf(stderr, "%s: no painted frame within %d ms\n", program.argv[0],
                     paintTimeoutMs);
    }
    stop(pid);
    close(pipeFds[0]);
    return sample;
}

std::vector<Program> parsePrograms(char **arg, char **end)
{
    std::vector<Program> programs;
    while (arg != end) {
        Program program;
        program.name = *arg++;
        while (arg != end && std::strcmp(*arg, "--") != 0)
            program.argv.push_back(*arg++);
        if (arg != end)
            ++arg;
        program.argv.push_back(nullptr);
        if (program.argv.size() < 2)
            return {};
        programs.push_back(std::move(program));
    }
    return programs;
}

double medianRatio(const std::vector<double> &measured, const std::vector<double> &floor)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < measured.size() && i < floor.size(); ++i)
        ratios.push_back(measured[i] / floor[i]);
    return summarise(ratios).median;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<Program> programs =
        argc > 4 ? parsePrograms(argv + 3, argv + argc) : std::vector<Program>{};
    if (programs.size() < 2) {
        std::fprintf(stderr,
                     "usage: %s RUNS LABEL NAME COMMAND [ARGS...] -- NAME COMMAND [ARGS...] "
                     "[-- ...]\n",
                     argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::string label = argv[2];
    std::signal(SIGPIPE, SIG_IGN);

    // In turn, so that all meet the same state of the machine; the first runs fill the caches.
    // Each round starts with a different program so that none always follows the same one.
    const std::size_t count = programs.size();
    std::vector<std::vector<double>> startup(count), memory(count);
    for (int run = 0; run < runs + warmUpRuns; ++run) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t which = (std::size_t(run) + k) % count;
            const std::optional<Sample> sample = runOnce(programs[which]);
            if (!sample)
                return 1;
            if (run < warmUpRuns)
                continue;
            startup[which].push_back(sample->startupMs);
            memory[which].push_back(sample->residentMiB);
        }
    }

    const Summary measured = summarise(startup[0]);
    std::fprintf(stderr, "%s: start-up of %s min %.1f max %.1f ms over %d runs\n", label.c_str(),
                 programs[0].name.c_str(), measured.min, measured.max, runs);
    for (std::size_t which = 1; which < count; ++which) {
        const bool peer = which == 1;
        const std::string against = peer ? "" : ", against " + programs[which].name;
        const double startupRatio = medianRatio(startup[0], startup[which]);
        const double memoryRatio = medianRatio(memory[0], memory[which]);
        report::row("start-up to first painted frame, " + label + against + " (ms, median)",
                    measured.median, summarise(startup[which]).median, peer ? "ratio <= 1.10" : "",
                    peer ? report::atMost(startupRatio, startupRatioLimit) : report::Verdict::None,
                    startupRatio);
        report::row("resident memory after start-up, " + label + against + " (MiB)",
                    summarise(memory[0]).median, summarise(memory[which]).median,
                    peer ? "ratio <= 1.05" : "",
                    peer ? report::atMost(memoryRatio, memoryRatioLimit) : report::Verdict::None,
                    memoryRatio);
    }
    return 0;
}
