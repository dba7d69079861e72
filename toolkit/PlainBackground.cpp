#include "toolkit/PlainBackground.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace tk {

namespace {

// Set on a widget whose background this class fills, so that it gives back only what it set.
constexpr const char *filledHere = "tk.plainBackground";

bool isCandidate(const QWidget *widget)
{
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QGroupBox *>(widget);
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

} // namespace

PlainBackground::PlainBackground(QWidget *client) : QObject(client), client_(client)
{
    client_->installEventFilter(this);
    for (QObject *child : client_->children()) {
        child->installEventFilter(this);
        if (child->isWidgetType() && isCandidate(static_cast<QWidget *>(child)))
            candidates_.insert(child);
    }
}

void PlainBackground::watch(QWidget *client)
{
    auto *watcher = new PlainBackground(client);
    watcher->refresh();
}

bool PlainBackground::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
        if (watched == client_) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            child->installEventFilter(this);
            if (child->isWidgetType() && isCandidate(static_cast<QWidget *>(child)))
                candidates_.insert(child);
        }
        break;
    case QEvent::ChildRemoved:
        if (watched == client_)
            candidates_.remove(static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::PaletteChange:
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
    const bool plain = isPlain(client_);
    QList<QWidget *> below;
    for (QObject *child : client_->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        if (isCandidate(widget) && hasOwnColours(widget)) {
            widget->setProperty(filledHere, false);
        } else if (isCandidate(widget)) {
            const QRect place = widget->geometry();
            const bool overNothing =
                std::none_of(below.cbegin(), below.cend(), [&](const QWidget *under) {
                    return !under->isHidden() && under->geometry().intersects(place);
                });
            const bool fill = plain && overNothing;
            if (widget->autoFillBackground() != fill) {
                widget->setProperty(filledHere, fill);
                widget->setAutoFillBackground(fill);
            }
        }
        below.push_back(widget);
    }
}

} // namespace tk
