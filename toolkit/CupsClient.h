// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <chrono>

namespace tk {

// What the printer needs of libcups beyond what Qt's printing does with it: a bound on the
// requests Qt sends, whether the print system can be reached, and the status of the last
// request in French. libcups is opened when a first print starts, not when the program starts;
// every function but reason() runs on the print thread (libcups keeps its connection and its
// last status per thread).
class CupsClient
{
public:
    using Clock = std::chrono::steady_clock;

    // The requests sent from this thread give up waiting for the print system at deadline.
    static void limitRequests(Clock::time_point deadline);
    // On the caller's thread, for the requests Qt's print dialog sends there: a request gives
    // up after dialogSilence without an answer, and the next ones at once for a while after.
    static void limitWaits();
    static constexpr std::chrono::seconds dialogSilence{5};
    // A request gave up since the last limitRequests().
    static bool gaveUp();
    // Forgets this thread's connection, so that the answer to a request given up on is never
    // read as the answer to the next one.
    static void dropConnection();
    // The print system accepts a connection (waiting at most a few seconds). One that is there
    // but takes no more connections (stopped or stuck with its queue of connections full) is
    // not reachable either, and counts as a request given up on: gaveUp() says so.
    static bool reachable();
    // The IPP status of the last request made from this thread (0 when libcups is not there).
    static int lastStatus();
    // Whether that status is a failure.
    static bool failed(int status);

    // The print system's reason for a failure status, in French, whatever the locale.
    static QString reason(int status);
    // The reasons that are not an IPP status.
    static QString noAnswer();
    static QString unreachable();
};

} // namespace tk
