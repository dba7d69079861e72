#pragma once

#include <QTimer>
#include <functional>

namespace tk {

// A periodic timer with an interval in milliseconds. Enabling it starts the interval anew;
// changing the interval of an enabled timer restarts it. Ticks run through the dispatcher.
class Timer
{
public:
    Timer();

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setInterval(int milliseconds);
    int interval() const { return interval_; }

    std::function<void()> onTimer;

private:
    void restart();

    QTimer timer_;
    bool enabled_ = false;
    int interval_ = 1000;
};

} // namespace tk
