// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Panel.h"

#include "toolkit/Colors.h"

#include <QPainter>
#include <QWidget>

namespace tk {

class PanelWidget : public QWidget
{
public:
    QString caption;
    Qt::Alignment alignment = Qt::AlignCenter;
    std::optional<BevelStyle> outer = BevelStyle::Raised;
    std::optional<BevelStyle> inner;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QRect edge = rect();
        if (outer) {
            drawBevelEdge(painter, edge, *outer);
            edge.adjust(1, 1, -1, -1);
        }
        if (inner) {
            drawBevelEdge(painter, edge, *inner);
            edge.adjust(1, 1, -1, -1);
        }
        if (!caption.isEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(edge, int(alignment), caption);
        }
    }
};

Panel::Panel(Container &parent, const QString &caption) : Control(parent, new PanelWidget)
{
    panel()->caption = caption;
    setColor(color::buttonFace);
}

Panel::~Panel()
{
    destroyControls();
}

PanelWidget *Panel::panel() const
{
    return static_cast<PanelWidget *>(qtWidget());
}

void Panel::setCaption(const QString &caption)
{
    panel()->caption = caption;
    panel()->update();
    shownNameChanged();
}

QString Panel::caption() const
{
    return panel()->caption;
}

void Panel::setAlignment(Qt::Alignment alignment)
{
    panel()->alignment = alignment;
    panel()->update();
}

void Panel::setBevels(std::optional<BevelStyle> outer, std::optional<BevelStyle> inner)
{
    panel()->outer = outer;
    panel()->inner = inner;
    panel()->update();
}

} // namespace tk
