// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVarLengthArray>

class QPaintDevice;
class QWidget;

namespace tk {

// The picture a widget's paint event draws into, to be read or written row by row where a
// painter begun on the widget would cost more than the copy itself: the window's backing
// store, or a pixmap the window is rendered into. The widget hands over what
// QWidget::redirected() answers in its paint event, or no device when it is drawn through
// another widget's painter, which may scale or turn it.
class PaintedImage
{
public:
    enum Reach
    {
        BackingStoreOnly,
        OrRendered
    };

    PaintedImage() = default;
    // It may point into its own copy of a pixmap.
    Q_DISABLE_COPY_MOVE(PaintedImage)

    // Finds the picture and the widget's area in it; false when it cannot be read there.
    bool find(const QWidget &widget, QPaintDevice *device, QPoint offset, Reach reach);

    // The picture found, to read from.
    const QImage &image() const { return *image_; }
    // The window's backing store, to write into; null where the picture is a copy of a pixmap.
    QImage *backingStore() const { return backingStore_; }
    // The widget's area in the picture, in device pixels.
    const QRect &area() const { return area_; }

    // The parts of the widget being painted, in device pixels from its top left corner.
    QVarLengthArray<QRect, 8> devicePixels(const QRegion &region) const;

    // Writes a picture of the widget's area, row by row, into the backing store where the
    // widget is being painted; false, writing nothing, where the backing store was not found,
    // is shared, or holds pixels of another format or scale.
    bool copyRows(const QImage &look, const QRegion &region) const;

private:
    const QImage *image_ = nullptr;
    QImage *backingStore_ = nullptr;
    QImage rendered_;
    QRect area_;
};

} // namespace tk
