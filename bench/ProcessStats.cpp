// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProcessStats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace stats {

namespace {

// Seconds are widened before multiplying, so the product is 64-bit whatever the width of time_t:
// 12 s and 345 ns give 12000000345.
std::int64_t nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

std::int64_t monotonicNs()
{
    return nanoseconds(CLOCK_MONOTONIC);
}

// Counts all threads of the process together, so it can advance faster than the monotonic clock.
std::int64_t cpuNs()
{
    return nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
}

std::int64_t cpuNsOf(pid_t pid)
{
    FILE *stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!stat)
        return 0;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    // The fields after the command name, which ends at the last parenthesis.
    const char *rest = read ? std::strrchr(line, ')') : nullptr;
    // Skipping the parenthesis and a space lands on the state letter. Eleven fields are passed
    // over from there, and the next two are the user and system ticks.
    unsigned long long user = 0, system = 0;
    if (!rest || std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu",
                             &user, &system) != 2)
        return 0;
    // At 100 ticks a second one tick is 10000000 ns, so 7 ticks give 70 ms; shorter differences
    // don't show.
    return std::int64_t((user + system) * (1000000000ull / std::uint64_t(sysconf(_SC_CLK_TCK))));
}

long residentKiB(pid_t pid)
{
    const std::string path =
        pid ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status");
    FILE *status = std::fopen(path.c_str(), "r");
    if (!status)
        return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        // strtol skips the blanks after the label and stops at the unit. Without such a line the
        // result stays -1.
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

} // namespace stats
