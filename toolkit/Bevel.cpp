// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Bevel.h"

#include "toolkit/Colors.h"

#include <QPainter>
#include <QWidget>

namespace tk {

namespace {

// Draws a one-pixel edge in two tones, as a free function for any painter and as a bare widget
// that calls it on its whole rectangle at each paint, the bevel control only supplying the recipe
// for that widget.
class BevelWidget : public QWidget
{
public:
    explicit BevelWidget(BevelStyle style) : style_(style)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawBevelEdge(painter, rect(), style_);
    }

private:
    BevelStyle style_;
};

} // namespace

void drawBevelEdge(QPainter &painter, const QRect &rect, BevelStyle style)
{
    // A raised edge is white at the top and left and grey opposite; a lowered one swaps the two.
    const QColor light = style == BevelStyle::Raised ? color::white : color::grey;
    const QColor dark = style == BevelStyle::Raised ? color::grey : color::white;
    painter.setPen(light);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // Drawn second, so the two corners shared by both pairs of lines take this colour.
    painter.setPen(dark);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

Bevel::Bevel(Container &parent, BevelStyle style)
    : Control(parent, [style] { return new BevelWidget(style); })
{
}

} // namespace tk
