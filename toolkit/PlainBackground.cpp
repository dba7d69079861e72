// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/PlainBackground.h"

#include "toolkit/BackdropFill.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

// Set on a widget whose background this class fills, so that it gives back only what it set.
constexpr const char *filledHere = "tk.plainBackground";

bool isCandidate(const QWidget *widget)
{
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QGroupBox *>(widget);
}

// What may paint the colour of a group box's inside itself.
BackdropFill *fillableInside(QWidget *widget)
{
    if (!qobject_cast<const QLabel *>(widget) && !qobject_cast<const QCheckBox *>(widget))
        return nullptr;
    return dynamic_cast<BackdropFill *>(widget);
}

// A control given colours of its own is left as they make it.
bool hasOwnColours(const QWidget *widget)
{
    return widget->testAttribute(Qt::WA_SetPalette) ||
           (widget->autoFillBackground() && !widget->property(filledHere).toBool());
}

bool isPlain(const QWidget *client)
{
    const QBrush &brush = client->palette().brush(client->backgroundRole());
    return client->autoFillBackground() && brush.style() == Qt::SolidPattern && brush.isOpaque();
}

bool overNothing(const QList<QWidget *> &below, const QRect &place)
{
    return std::none_of(below.cbegin(), below.cend(), [&](const QWidget *under) {
        return !under->isHidden() && under->geometry().intersects(place);
    });
}

// The one colour a drawing shows all over a place in it, in device-independent pixels; none
// where it shows several, or lets something show through.
std::optional<QColor> plainColour(const QImage &drawing, const QRect &place)
{
    const qreal ratio = drawing.devicePixelRatio();
    if (ratio != std::floor(ratio) || place.isEmpty())
        return std::nullopt;
    const int scale = int(ratio);
    const QRect pixels(place.topLeft() * scale, place.size() * scale);
    if (!drawing.rect().contains(pixels))
        return std::nullopt;
    const QRgb first = drawing.pixel(pixels.topLeft());
    if (qAlpha(first) != 255)
        return std::nullopt;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(drawing.constScanLine(y));
        if (std::any_of(row + pixels.left(), row + pixels.right() + 1,
                        [first](QRgb pixel) { return pixel != first; }))
            return std::nullopt;
    }
    return QColor::fromRgb(first);
}

bool isGroupBox(const QObject *object)
{
    return qobject_cast<const QGroupBox *>(object) != nullptr;
}

} // namespace

PlainBackground::PlainBackground(QWidget *client) : QObject(client), client_(client)
{
    client_->installEventFilter(this);
    for (QObject *child : client_->children())
        adopt(child);
}

void PlainBackground::watch(QWidget *client)
{
    auto *watcher = new PlainBackground(client);
    watcher->refresh();
}

void PlainBackground::adopt(QObject *child)
{
    child->installEventFilter(this);
    if (!child->isWidgetType() || !isCandidate(static_cast<QWidget *>(child)))
        return;
    candidates_.insert(child);
    // A group box's controls are watched too, for their places inside it.
    if (isGroupBox(child)) {
        for (QObject *inside : child->children())
            inside->installEventFilter(this);
    }
}

bool PlainBackground::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
        if (watched == client_)
            adopt(static_cast<QChildEvent *>(event)->child());
        else if (candidates_.contains(watched) && isGroupBox(watched))
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        else
            return false;
        break;
    case QEvent::ChildRemoved: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (watched == client_) {
            candidates_.remove(child);
            drawings_.remove(child);
        } else if (candidates_.contains(watched) && child->isWidgetType()) {
            // Taken out of the group box, a control no longer knows what lies behind it.
            if (BackdropFill *fillable = fillableInside(static_cast<QWidget *>(child)))
                fillable->setBackdropColour(std::nullopt);
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::PaletteChange:
    // What a group box's drawing depends on besides.
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ActivationChange:
        break;
    default:
        return false;
    }
    // A window without labels or group boxes on its client area has nothing to work out.
    if (!candidates_.isEmpty())
        refresh();
    return false;
}

void PlainBackground::refresh()
{
    if (refreshing_)
        return;
    refreshing_ = true;
    const bool plain = isPlain(client_);
    QList<QWidget *> below;
    for (QObject *child : client_->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        if (isCandidate(widget) && hasOwnColours(widget)) {
            widget->setProperty(filledHere, false);
        } else if (isCandidate(widget)) {
            const bool fill = plain && overNothing(below, widget->geometry());
            if (widget->autoFillBackground() != fill) {
                widget->setProperty(filledHere, fill);
                widget->setAutoFillBackground(fill);
            }
        }
        if (isGroupBox(widget)) {
            const QBrush &brush = widget->palette().brush(widget->backgroundRole());
            refreshInside(widget, widget->autoFillBackground() &&
                                      brush.style() == Qt::SolidPattern && brush.isOpaque());
        }
        below.push_back(widget);
    }
    refreshing_ = false;
}

// A group box that fills its background shows, behind its controls, only its own drawing.
void PlainBackground::refreshInside(QWidget *box, bool boxFillsItself)
{
    // Until it is shown, the box may be neither polished nor laid out.
    const QImage *drawn = boxFillsItself && box->isVisible() ? &drawing(box) : nullptr;
    QList<QWidget *> below;
    for (QObject *child : box->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        if (BackdropFill *fillable = fillableInside(widget)) {
            std::optional<QColor> colour;
            if (drawn && !hasOwnColours(widget) && overNothing(below, widget->geometry()))
                colour = plainColour(*drawn, widget->geometry());
            fillable->setBackdropColour(colour);
        }
        below.push_back(widget);
    }
}

// The group box drawn alone, its background and frame, as it shows now.
const QImage &PlainBackground::drawing(QWidget *box)
{
    Drawing &drawing = drawings_[box];
    const WidgetLook look = WidgetLook::of(*box);
    const QString title = static_cast<const QGroupBox *>(box)->title();
    if (!drawing.image.isNull() && drawing.look == look && drawing.title == title)
        return drawing.image;
    const qreal ratio = box->devicePixelRatioF();
    QImage image(box->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    box->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    drawing = {look, title, std::move(image)};
    return drawing.image;
}

} // namespace tk
