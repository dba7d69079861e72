#include "toolkit/Timer.h"

#include "toolkit/Application.h"
#include "toolkit/Error.h"

namespace tk {

Timer::Timer()
{
    // Coarse timers may fire a few milliseconds early; a tick never comes before its interval.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (enabled_)
            Application::instance().dispatch(onTimer);
    });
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

void Timer::restart()
{
    timer_.stop();
    if (!enabled_ || interval_ <= 0)
        return;
    timer_.start(interval_);
    // A refused timer still reads as active in Qt 6; only its id tells (0 when refused).
    if (timer_.timerId() <= 0) {
        timer_.stop();
        enabled_ = false;
        throw Error(QStringLiteral("Pas assez de timers disponibles"));
    }
}

} // namespace tk
