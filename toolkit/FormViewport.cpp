// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/FormViewport.h"

#include "toolkit/PlainBackground.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace tk {

FormViewport::FormViewport(QWidget *window)
    : QObject(window), window_(window), client_(new QWidget(window))
{
    // The client draws the window's background itself, in or out of scroll bars: filled and
    // so opaque, it spares the window drawing that background again under every control that
    // repaints.
    client_->setAutoFillBackground(true);
    PlainBackground::watch(client_);
    window_->installEventFilter(this);
}

QRect FormViewport::availableArea() const
{
    const QScreen *screen = window_->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize FormViewport::fit(QSize designed, QMargins frame, QRect available, int scrollBar)
{
    if (!available.isValid())
        return designed;
    QSize room = available.size().shrunkBy(frame).expandedTo(QSize(1, 1));
    if (designed.width() <= room.width() && designed.height() <= room.height())
        return designed;
    // At a fractional scale the frame is measured in whole device-independent pixels, so a
    // window made as large as the area could stand out of it by a device pixel.
    room = room.shrunkBy(QMargins(0, 0, 1, 1)).expandedTo(QSize(1, 1));
    QSize fitted = designed.boundedTo(room);
    if (fitted.height() < designed.height())
        fitted.setWidth(std::min(designed.width() + scrollBar, room.width()));
    if (fitted.width() < designed.width() && fitted.height() == designed.height())
        fitted.setHeight(std::min(designed.height() + scrollBar, room.height()));
    return fitted;
}

QPoint FormViewport::placeInside(QPoint wanted, QSize outer, QRect available)
{
    if (!available.isValid())
        return wanted;
    // The right and bottom edges first, so that a window wider than the area keeps its left
    // edge (and its title bar) on the screen.
    const int left =
        std::max(available.left(), std::min(wanted.x(), available.right() + 1 - outer.width()));
    const int top =
        std::max(available.top(), std::min(wanted.y(), available.bottom() + 1 - outer.height()));
    return {left, top};
}

QSize FormViewport::fitToScreen(QMargins frame)
{
    const int scrollBar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize fitted = fit(designed_, frame, availableArea(), scrollBar);
    fitted_ = fitted != designed_;
    return fitted;
}

QPoint FormViewport::placedInside(QPoint wanted, QSize outer) const
{
    return placeInside(wanted, outer, availableArea());
}

bool FormViewport::isScrolling() const
{
    return scrollArea_ && scrollArea_->widget() == client_;
}

void FormViewport::arrange()
{
    if (!fitted_) {
        if (isScrolling()) {
            scrollArea_->takeWidget();
            client_->setParent(window_);
            client_->setMinimumSize(0, 0);
            client_->show();
            scrollArea_->hide();
        }
        client_->setGeometry(window_->rect());
        return;
    }
    if (!scrollArea_) {
        scrollArea_ = new QScrollArea(window_);
        scrollArea_->setFrameShape(QFrame::NoFrame);
        scrollArea_->setWidgetResizable(true);
    }
    client_->setMinimumSize(designed_);
    if (!isScrolling()) {
        scrollArea_->setWidget(client_);
    }
    scrollArea_->setGeometry(window_->rect());
    scrollArea_->show();
}

bool FormViewport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Resize)
        arrange();
    return false;
}

} // namespace tk
