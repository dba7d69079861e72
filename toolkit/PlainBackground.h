// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/CopiedLook.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

namespace tk {

// Labels and group boxes that lie straight on a window's client area, over no other control,
// fill their own background with the window's. The pixels are the same, and such a control is
// then opaque to Qt: when it repaints, the client area is not drawn under it first.
//
// Inside such a group box, a check box or label that lies where the box shows one colour
// only, over no other control, paints that colour itself: ticking a box then leaves the group
// box undrawn.
class PlainBackground : public QObject
{
public:
    // Watches the client area's children from now on.
    static void watch(QWidget *client);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PlainBackground(QWidget *client);
    void adopt(QObject *child);
    void refresh();
    void refreshInside(QWidget *box, bool boxFillsItself);
    const QImage &drawing(QWidget *box);

    QWidget *client_;
    // The client's labels and group boxes.
    QSet<QObject *> candidates_;
    // Each group box drawn alone, without its controls, with what its drawing depended on.
    struct Drawing
    {
        WidgetLook look;
        QString title;
        QImage image;
    };
    QHash<QObject *, Drawing> drawings_;
    // Drawing a group box sends it events of its own.
    bool refreshing_ = false;
};

} // namespace tk
