// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

namespace tk {

// The client area of a window, at its designed size. When the window, framed, does not fit in
// the screen's available area (the screen less its panels, at the current scale), the window
// is made as large as the area allows and shows the designed client area inside scroll bars;
// the controls keep their designed places in it. A window that fits is left as designed.
class FormViewport : public QObject
{
public:
    explicit FormViewport(QWidget *window);

    // The widget the window's controls are children of.
    QWidget *client() const { return client_; }

    void setDesignedSize(QSize size) { designed_ = size; }
    QSize designedSize() const { return designed_; }
    // The client size the window gets with this frame on its screen; a window made smaller
    // than designed scrolls from then on, whatever size it is given later.
    QSize fitToScreen(QMargins frame);
    // The frame's top-left corner nearest the wanted one that keeps a window of this outer
    // size inside the available area.
    QPoint placedInside(QPoint wanted, QSize outer) const;
    // Fills the window with the client area, or puts it inside scroll bars when the screen was
    // too small for it. A window the user makes smaller lays itself out as designed instead.
    void arrange();
    bool isScrolling() const;

    // The size fit gives also leaves room for a scroll bar of this width beside a direction
    // that scrolls, when the area has it, so that the other direction needs none.
    static QSize fit(QSize designed, QMargins frame, QRect available, int scrollBar);
    static QPoint placeInside(QPoint wanted, QSize outer, QRect available);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect availableArea() const;

    QWidget *window_;
    QWidget *client_;
    QScrollArea *scrollArea_ = nullptr;
    QSize designed_;
    bool fitted_ = false;
};

} // namespace tk
