// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FirstFrame.h"

#include "ProcessStats.h"

#include <QGuiApplication>
#include <QWindow>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

FirstFrame::FirstFrame(int &argc, char **argv) : QApplication(argc, argv) {}

bool FirstFrame::notify(QObject *receiver, QEvent *event)
{
    const bool handled = QApplication::notify(receiver, event);
    // A widget window paints its contents and flushes them to the display while it handles its
    // expose event: once that has returned, the first frame is on its way.
    if (!reported_ && event->type() == QEvent::Expose) {
        auto *window = qobject_cast<QWindow *>(receiver);
        if (window && window->isExposed()) {
            reported_ = true;
            reportPainted();
        }
    }
    return handled;
}

void FirstFrame::reportPainted()
{
    // On X the frame has been sent, not yet drawn: a round trip returns once the server has
    // handled every request before it, the picture included.
    auto *x11 = platformName() == QLatin1String("xcb")
                    ? nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("painted %" PRId64 "\n", stats::monotonicNs());
    std::fflush(stdout);
    if (std::getenv("LUCIMAL_BENCH_EXIT_WHEN_PAINTED"))
        std::_Exit(0);
}
