// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/BackingStorePixels.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QWidget>

// Reads painted pixels out of a window's backing store, with the logical rectangle scaled by the
// store's device pixel ratio. At ratio 2, a 10 by 20 part at (3, 4) comes out as 20 by 40 pixels
// from (6, 8).
QImage backingStorePixels(QWidget *window, const QRect &part)
{
    QPaintDevice *device = window->backingStore()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    const QImage &store = *static_cast<QImage *>(device);
    const qreal ratio = store.devicePixelRatio();
    return store.copy(QRect(part.topLeft() * ratio, part.size() * ratio));
}

QImage backingStorePixels(const QWidget *widget)
{
    QWidget *window = widget->window();
    return backingStorePixels(window, QRect(widget->mapTo(window, QPoint()), widget->size()));
}
