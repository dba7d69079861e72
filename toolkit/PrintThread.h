// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace tk {

// The thread every call into the print system runs on. The caller waits for each call with its
// own event loop turning, so timers tick and windows repaint while the print system works; the
// user's clicks and keys wait until the call is over, as they would during any handler. A call
// that has not ended within its bound is given up: the caller hears of it at once, the call
// still runs to its end on the print thread, and calls that had not started are dropped.
// Where the system refuses to start the thread, each call runs on the caller's thread, to its
// end.
class PrintThread
{
public:
    using Clock = std::chrono::steady_clock;

    PrintThread();
    ~PrintThread();
    PrintThread(const PrintThread &) = delete;
    PrintThread &operator=(const PrintThread &) = delete;

    // Raised by run() when the bound has passed.
    struct TimedOut
    {
    };

    // Runs work on the print thread, with the time it must end by, and waits at most until then;
    // what work raises is raised again here.
    void run(std::chrono::milliseconds bound, std::function<void(Clock::time_point)> work);
    // Queues work without waiting for it; what it raises is dropped.
    void post(std::chrono::milliseconds bound, std::function<void(Clock::time_point)> work);
    // No call is queued or running: the caller's thread may use what the calls use.
    bool idle() const { return pending_ == 0; }
    // At the end of the program: drops the calls not started, waits a little for the one
    // running, and reports whether the thread has stopped.
    bool stop();

private:
    struct Call;

    void start();
    static void runHere(Call &call);
    void queue(const std::shared_ptr<Call> &call);

    QThread *thread_ = nullptr;
    QObject *context_ = nullptr;
    int pending_ = 0; // caller's thread only
    std::atomic<bool> stopping_ = false;
    // A call that works ends in milliseconds; one stuck in the print system is not waited for.
    static constexpr int stopMilliseconds = 2000;
};

} // namespace tk
