// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <sys/types.h>

// What a process costs, read from the kernel.
namespace stats {

// Monotonic clock, nanoseconds; comparable between processes of one machine.
std::int64_t monotonicNs();
// CPU time (user and system) of the calling process, nanoseconds.
std::int64_t cpuNs();
// CPU time of another process, from the kernel's count of its clock ticks; 0 when it cannot
// be read.
std::int64_t cpuNsOf(pid_t pid);
// Resident set size in KiB of a process (0: the calling one); -1 when it cannot be read.
long residentKiB(pid_t pid = 0);

} // namespace stats
