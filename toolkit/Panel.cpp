// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Panel.h"

#include "toolkit/Colors.h"

#include <QPainter>
#include <QWidget>

namespace tk {

// Draws a panel's bevels and caption from values the Panel keeps itself. The setters store a value
// first, then restyle() copies the whole set into the widget and asks for a repaint. Before the
// widget exists only the stored values change, and the creation callback hands them over through
// the same giveLooks().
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
            // Each bevel takes a one-pixel ring, so with both drawn a 100x40 panel leaves 96x36
            // for the caption.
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

// A panel is made when its window is first shown, before the controls it holds; until then it
// keeps its caption and bevels.
Panel::Panel(Container &parent, const QString &caption)
    : Control(parent,
              [this] {
                  auto *made = new PanelWidget;
                  giveLooks(*made);
                  return made;
              }),
      caption_(caption)
{
    setColor(color::buttonFace);
}

Panel::~Panel()
{
    // Called here while the Panel's own members still exist; they are destroyed after this body
    // ends.
    destroyControls();
}

PanelWidget *Panel::panel() const
{
    return static_cast<PanelWidget *>(qtWidget());
}

void Panel::giveLooks(PanelWidget &made) const
{
    made.caption = caption_;
    made.alignment = alignment_;
    made.outer = outer_;
    made.inner = inner_;
}

void Panel::restyle()
{
    // Null until the widget is made, when there is nothing to refresh.
    if (PanelWidget *made = panel()) {
        giveLooks(*made);
        made->update();
    }
}

void Panel::setCaption(const QString &caption)
{
    caption_ = caption;
    // Must follow the assignment, since giveLooks() reads caption_.
    restyle();
    shownNameChanged();
}

QString Panel::caption() const
{
    return caption_;
}

void Panel::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    restyle();
}

void Panel::setBevels(std::optional<BevelStyle> outer, std::optional<BevelStyle> inner)
{
    outer_ = outer;
    inner_ = inner;
    restyle();
}

} // namespace tk
