// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace tk {

// A periodic timer with an interval in milliseconds. Enabling it starts the interval anew;
// changing the interval of an enabled timer restarts it. Ticks run through the dispatcher.
//
// The interval runs on a kernel timer (timerfd) armed when the timer is enabled: Qt's own
// timers wait in whole milliseconds counted from when the loop next sleeps, so whatever is
// repainted after enabling would lengthen the interval by up to a millisecond.
class Timer
{
public:
    Timer();
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setInterval(int milliseconds);
    int interval() const { return interval_; }
    // Time left until the next tick; negative when the timer is not running.
    std::chrono::nanoseconds remaining() const;

    std::function<void()> onTimer;

private:
    void restart();
    void open();
    void arm(int milliseconds);
    void expire();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool enabled_ = false;
    int interval_ = 1000;
};

} // namespace tk
