#include "FirstExposure.h"

#include "ProcessStats.h"

#include <QWindow>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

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
            // For profiling the start alone (valgrind writes its counts at the exit).
            if (std::getenv("LUCIMAL_BENCH_EXIT_WHEN_EXPOSED"))
                std::_Exit(0);
        }
    }
    return handled;
}
