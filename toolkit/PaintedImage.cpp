// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/PaintedImage.h"

#include <QPaintDevice>
#include <QPixmap>
#include <QWidget>

#include <cstring>

namespace tk {

// Locates the pixels a widget is being painted into and copies a ready-made picture there by rows.
// A successful find() must come first: it sets the image and the area that devicePixels() and
// copyRows() work from, and a failed one clears both pointers. Only a QImage device can be written
// to.
bool PaintedImage::find(const QWidget &widget, QPaintDevice *device, QPoint offset, Reach reach)
{
    image_ = nullptr;
    backingStore_ = nullptr;
    if (!device)
        return false;
    if (device->devType() == QInternal::Image) {
        backingStore_ = static_cast<QImage *>(device);
        image_ = backingStore_;
    } else if (device->devType() == QInternal::Pixmap && reach == OrRendered) {
        // A pixmap is read through a converted copy, so backingStore_ stays null and copyRows()
        // refuses it.
        rendered_ = static_cast<QPixmap *>(device)->toImage();
        image_ = &rendered_;
    } else {
        return false;
    }
    const qreal ratio = image_->devicePixelRatio();
    // With ratio 2, offset (-10, -5) and size 30x20, the area is 60x40 at (20, 10).
    area_ = QRect(-offset * ratio, widget.size() * ratio);
    if (ratio == widget.devicePixelRatioF() && image_->depth() % 8 == 0 &&
        image_->rect().contains(area_))
        return true;
    image_ = nullptr;
    backingStore_ = nullptr;
    return false;
}

QVarLengthArray<QRect, 8> PaintedImage::devicePixels(const QRegion &region) const
{
    const qreal ratio = image_->devicePixelRatio();
    QVarLengthArray<QRect, 8> parts;
    for (const QRect &logical : region) {
        const QRect part = QRect(logical.topLeft() * ratio, logical.size() * ratio) &
                           QRect(QPoint(), area_.size());
        if (!part.isEmpty())
            parts.push_back(part);
    }
    return parts;
}

bool PaintedImage::copyRows(const QImage &look, const QRegion &region) const
{
    // Writable access to a shared QImage would first duplicate its pixels. Equal sizes keep every
    // row read inside the look.
    if (!backingStore_ || !backingStore_->isDetached() ||
        backingStore_->format() != look.format() || look.size() != area_.size())
        return false;
    const int bytesPerPixel = backingStore_->depth() / 8;
    // Found once, then row after row: the backing store is not shared, as checked above.
    uchar *const store = backingStore_->bits();
    const uchar *const from = look.constBits();
    const qsizetype storeLine = backingStore_->bytesPerLine();
    const qsizetype lookLine = look.bytesPerLine();
    for (const QRect &part : devicePixels(region)) {
        const qsizetype left = qsizetype(part.left()) * bytesPerPixel;
        const size_t width = size_t(part.width() * bytesPerPixel);
        // At 4 bytes per pixel, area left 20 and part left 3, writing starts 92 bytes into the
        // store's row, reading 12 into the look's.
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(store + (area_.top() + y) * storeLine + area_.left() * bytesPerPixel + left,
                        from + y * lookLine + left, width);
    }
    return true;
}

} // namespace tk
