// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/DisplayDepth.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRect>
#include <QWindow>
#include <QtGlobal>

namespace tk {

namespace {

// Qt's warnings about a painter that could not begin are the answer here, not a fault.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

bool displayCanBeDrawnOn()
{
    QWindow window;
    window.setGeometry(0, 0, 1, 1);
    window.create();
    // The picture the window would be painted into, made for the window's visual (and, on a
    // scaled screen, only once painting begins); a null picture, or one of a format no painter
    // draws in, has no paint engine.
    QBackingStore store(&window);
    const QRect pixel(0, 0, 1, 1);
    store.resize(pixel.size());
    const QtMessageHandler before = qInstallMessageHandler(quiet);
    store.beginPaint(pixel);
    QPaintDevice *device = store.paintDevice();
    const bool paints = device && device->paintEngine();
    store.endPaint();
    qInstallMessageHandler(before);
    return paints;
}

QString undrawableDisplayMessage()
{
    return QStringLiteral("Lucimal ne peut pas dessiner sur cet écran : il lui faut un "
                          "affichage d'au moins 16 bits par pixel (milliers de couleurs).");
}

} // namespace tk
