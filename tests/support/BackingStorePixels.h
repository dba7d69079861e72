// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>

class QWidget;

// What a window shows in a part of it (in its own coordinates), read from its backing store in
// device pixels: the offscreen screen's grab cuts a scaled window to its size in logical
// pixels. A null image when the backing store is not an image.
QImage backingStorePixels(QWidget *window, const QRect &part);

// The same where a widget lies in its window.
QImage backingStorePixels(const QWidget *widget);
