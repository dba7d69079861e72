#include "FirstExposure.h"

#include "ProcessStats.h"

#include <QWindow>
#include <cinttypes>
#include <cstdio>

FirstExposure::FirstExposure(int &argc, char **argv) : QApplication(argc, argv) {}

bool FirstExposure::notify(QObject *receiver, QEvent *event)
{
    const bool handled = QApplication::notify(receiver, event);
    // A widget window paints its contents while it handles its expose event: once that has
    // returned, the window shows what the user will see.
    if (!reported_ && event->type() == QEvent::Expose) {
        auto *window = qobject_cast<QWindow *>(receiver);
        if (window && window->isExposed()) {
            reported_ = true;
            std::printf("exposed %" PRId64 "\n", stats::monotonicNs());
            std::fflush(stdout);
        }
    }
    return handled;
}
