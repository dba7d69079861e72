#include "ProcessStats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace stats {

namespace {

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

std::int64_t cpuNs()
{
    return nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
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
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

} // namespace stats
