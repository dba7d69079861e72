// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Timer.h"

#include "toolkit/Application.h"
#include "toolkit/Error.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace tk {

namespace {

Error notEnoughTimers()
{
    return Error(QStringLiteral("Pas assez de timers disponibles"));
}

} // namespace

Timer::Timer() = default;

Timer::~Timer()
{
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    restart();
}

void Timer::setInterval(int milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    restart();
}

std::chrono::nanoseconds Timer::remaining() const
{
    itimerspec left{};
    if (fd_ < 0 || ::timerfd_gettime(fd_, &left) != 0 ||
        (left.it_value.tv_sec == 0 && left.it_value.tv_nsec == 0))
        return std::chrono::nanoseconds(-1);
    return std::chrono::seconds(left.it_value.tv_sec) +
           std::chrono::nanoseconds(left.it_value.tv_nsec);
}

void Timer::restart()
{
    const bool running = enabled_ && interval_ > 0;
    if (!running) {
        if (fd_ >= 0)
            arm(0);
        return;
    }
    try {
        if (fd_ < 0)
            open();
        arm(interval_);
    } catch (const Error &) {
        enabled_ = false;
        throw;
    }
}

// The descriptor is made at the first start, on the thread whose loop will watch it: a
// timer may be built before the application's loop exists.
void Timer::open()
{
    // A thread without an event loop has no timers to give, as with Qt's own.
    if (!QAbstractEventDispatcher::instance())
        throw notEnoughTimers();
    fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        throw notEnoughTimers();
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { expire(); });
}

// Arming counts from now, relative to the monotonic clock; 0 disarms and also drops any
// expiry not read yet.
void Timer::arm(int milliseconds)
{
    timespec period{};
    period.tv_sec = milliseconds / 1000;
    period.tv_nsec = long(milliseconds % 1000) * 1000000L;
    const itimerspec schedule{period, period};
    if (::timerfd_settime(fd_, 0, &schedule, nullptr) != 0)
        throw notEnoughTimers();
}

void Timer::expire()
{
    // Reading takes every interval that ran out while the loop was busy: they give one tick.
    // Nothing to read means the timer was disarmed or restarted after the loop saw it.
    std::uint64_t expirations = 0;
    if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations || !enabled_)
        return;
    Application::instance().dispatch(onTimer);
}

} // namespace tk
