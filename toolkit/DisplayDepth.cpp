// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/DisplayDepth.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>
#include <QWindow>

namespace tk {

bool displayCanBeDrawnOn()
{
    QWindow window;
    window.setGeometry(0, 0, 1, 1);
    window.create();
    // The picture the window would be painted into, made for the window's visual; a null
    // picture, or one of a format no painter draws in, has no paint engine.
    QBackingStore store(&window);
    store.resize(QSize(1, 1));
    QPaintDevice *device = store.paintDevice();
    return device && device->paintEngine();
}

QString undrawableDisplayMessage()
{
    return QStringLiteral("Lucimal ne peut pas dessiner sur cet écran : il lui faut un "
                          "affichage d'au moins 16 bits par pixel (milliers de couleurs).");
}

} // namespace tk
