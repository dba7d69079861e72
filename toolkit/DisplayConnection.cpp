// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/DisplayConnection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QtGlobal>
#include <xcb/xcb.h>

#include <sys/socket.h>

namespace tk {

namespace {

int frameBytes()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QSize pixels = screen->virtualGeometry().size() * screen->devicePixelRatio();
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    // More than a 4K screen's frame is no use and only asks the kernel for a larger limit.
    return int(qMin<qint64>(bytes, 64 << 20));
}

} // namespace

void prepareDisplayConnection()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

void widenDisplaySendBuffer()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const int socket = xcb_get_file_descriptor(connection);
    int wanted = frameBytes();
    int current = 0;
    socklen_t length = sizeof current;
    if (socket < 0 || getsockopt(socket, SOL_SOCKET, SO_SNDBUF, &current, &length) != 0)
        return;
    // The kernel keeps twice what is asked, for its bookkeeping, and caps the request at the
    // system's limit (net.core.wmem_max): never less room than the socket has already.
    if (wanted > current / 2)
        setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &wanted, sizeof wanted);
}

} // namespace tk
