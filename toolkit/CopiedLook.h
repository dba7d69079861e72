// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/BackdropFill.h"
#include "toolkit/PaintedImage.h"
#include "toolkit/RecentCache.h"

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QSize>
#include <QStyle>
#include <QWidget>

#include <cstring>
#include <optional>

namespace tk {

// What any widget's drawing depends on, whatever it shows: its size and pixel ratio, its style,
// its colours and the group they are taken from (active, inactive, disabled), its font at its
// screen's resolution, its direction and the roles it paints and fills with.
struct WidgetLook
{
    QSize size;
    qreal ratio = 1;
    const QStyle *style = nullptr;
    qint64 palette = 0;
    QPalette::ColorGroup group = QPalette::Active;
    QFont font;
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QPalette::ColorRole foreground = QPalette::NoRole;
    QPalette::ColorRole background = QPalette::NoRole;
    bool filled = false;
    // Whether the style underlines access keys now (some styles only while Alt is held).
    int underlined = 0;
    bool operator==(const WidgetLook &) const = default;

    static WidgetLook of(const QWidget &widget)
    {
        const QPalette::ColorGroup group = !widget.isEnabled()       ? QPalette::Disabled
                                           : widget.isActiveWindow() ? QPalette::Active
                                                                     : QPalette::Inactive;
        return {widget.size(),
                widget.devicePixelRatioF(),
                widget.style(),
                widget.palette().cacheKey(),
                group,
                widget.font(),
                widget.logicalDpiY(),
                widget.layoutDirection(),
                widget.foregroundRole(),
                widget.backgroundRole(),
                widget.autoFillBackground(),
                widget.style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, &widget)};
    }
};

// A Qt widget drawn by its own paint event once for each look it shows again, and copied from
// that drawing afterwards: the style lays out its text and draws anti-aliased shapes at every
// paint, which costs many times more than copying a picture. A copy is kept with the whole key of
// what the drawing depends on (Look, which the widget gives by lookKey()), in the last few Places.
//
// What the style draws with anti-aliasing blends with what lies behind, so a copy is taken, as
// the style drew it, from the picture the window is painted into, with the pixels it was drawn
// over (its backdrop: the window's background and the controls under the widget, as Qt has just
// painted them); it is used only where the widget lies over those same pixels again. Anywhere
// else, the style draws.
//
// A widget with a colour of its own, or given the one colour shown behind it, paints that
// colour itself under what the style draws: Qt then takes it for opaque, and neither draws its
// background before a copy covers it nor repaints what lies under it.
template <class Widget, class Look, std::size_t Places>
class CopiedLook : public Widget, public BackdropFill
{
public:
    using Widget::Widget;

    void setBackdropColour(const std::optional<QColor> &colour) override
    {
        if (colour == given_)
            return;
        given_ = colour;
        if (takeOverBackground())
            this->update();
    }

    std::optional<QColor> filledWith() const override { return fill_; }

protected:
    // Everything the drawing depends on, or nothing when it is to be drawn afresh each time.
    virtual std::optional<Look> lookKey() const = 0;

    void paintEvent(QPaintEvent *event) override
    {
        // Qt has drawn this paint's background as the attributes were until now: the widget
        // fills it from the next paint on.
        takeOverBackground();
        const std::optional<Look> key = lookKey();
        QRect area;
        const QImage *painted = key ? paintedImage(&area) : nullptr;
        if (!painted) {
            draw(event);
            return;
        }
        if (const Copy *copy = looks_.find(*key)) {
            if ((event->region() - copy->drawn).isEmpty() &&
                overSameBackdrop(*copy, *painted, area, event->region())) {
                show(copy->look, event->region());
                return;
            }
            draw(event);
            return;
        }
        if (!toBeKept(*key, event->region())) {
            draw(event);
            return;
        }
        Copy copy;
        copy.drawn = event->region();
        if (!fillsItself())
            copy.backdrop = painted->copy(area);
        draw(event);
        if ((painted = paintedImage(&area))) {
            copy.look = painted->copy(area);
            copy.look.setDevicePixelRatio(painted->devicePixelRatio());
            looks_.keep(*key, std::move(copy));
        }
    }

    void changeEvent(QEvent *event) override
    {
        // A new style may be made where an old one was, at the same address.
        if (event->type() == QEvent::StyleChange)
            forgetLooks();
        Widget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && takeOverBackground())
            this->update();
    }

private:
    // The look as drawn, and the pixels it was drawn over; none for a widget that fills its
    // background.
    struct Copy
    {
        QImage backdrop;
        QImage look;
        // The part of the widget drawn: all of it but the opaque controls inside.
        QRegion drawn;
    };

    void forgetLooks()
    {
        looks_.clear();
        seen_.clear();
        redrawnFor_.reset();
    }

    // The colour of the widget's own palette where Qt fills its background with it, as the
    // toolkit does for a control given a colour (which it never takes back).
    std::optional<QColor> ownColour() const
    {
        if (!this->testAttribute(Qt::WA_SetPalette) || !this->autoFillBackground())
            return std::nullopt;
        const QBrush &brush = this->palette().brush(this->backgroundRole());
        if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
            return std::nullopt;
        return brush.color();
    }

    // Paints the colour behind the widget itself from now on, or leaves it to Qt again; true
    // when that changed. The looks kept were drawn over another background.
    bool takeOverBackground()
    {
        std::optional<QColor> wanted = ownColour();
        if (!wanted)
            wanted = given_;
        if (wanted == fill_)
            return false;
        fill_ = wanted;
        this->setAttribute(Qt::WA_OpaquePaintEvent, fill_.has_value());
        forgetLooks();
        return true;
    }

    // The style's drawing, over the widget's own background where it paints that itself.
    void draw(QPaintEvent *event)
    {
        if (fill_)
            QPainter(this).fillRect(this->rect(), *fill_);
        Widget::paintEvent(event);
    }

    // The picture this paint event draws into (the window's backing store, or a picture the
    // window is rendered into), and the widget's area in it in device pixels; or nothing when
    // it cannot be read.
    const QImage *paintedImage(QRect *area)
    {
        QPoint offset;
        QPaintDevice *device = this->sharedPainter() ? nullptr : this->redirected(&offset);
        if (!painted_.find(*this, device, offset, PaintedImage::OrRendered))
            return nullptr;
        *area = painted_.area();
        return &painted_.image();
    }

    // The copy put in place of what the style would draw, in the part being painted.
    void show(const QImage &look, const QRegion &region)
    {
        // Into the window's backing store, row by row: a painter begun on the widget would cost
        // more than the copy itself.
        if (painted_.copyRows(look, region))
            return;
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, look);
    }

    // A look seen for the second time is kept: a widget whose looks never come back (a readout
    // counting up) would otherwise pay for a copy at every paint. The copy is taken from a
    // drawing of all the widget can show (all of it but the opaque controls inside and what
    // covers it), so a look met again in a part of it has the widget drawn again once.
    bool toBeKept(const Look &key, const QRegion &region)
    {
        if (!seen_.find(key)) {
            seen_.keep(key, true);
            return false;
        }
        if ((this->visibleRegion() - region).isEmpty())
            return true;
        if (!(redrawnFor_ == key)) {
            redrawnFor_ = key;
            this->update();
        }
        return false;
    }

    // A widget that fills its own background with an opaque brush hides what lies behind it.
    bool fillsItself() const
    {
        return fill_ || (this->autoFillBackground() &&
                         this->palette().brush(this->backgroundRole()).isOpaque());
    }

    // Whether, in the part being painted, the widget lies over the pixels its copy was drawn
    // over.
    bool overSameBackdrop(const Copy &copy, const QImage &painted, const QRect &area,
                          const QRegion &region) const
    {
        if (copy.look.format() != painted.format() || copy.look.size() != area.size())
            return false;
        if (copy.backdrop.isNull())
            return true;
        const int bytesPerPixel = painted.depth() / 8;
        for (const QRect &part : painted_.devicePixels(region)) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                const uchar *now = painted.constScanLine(area.top() + y) +
                                   (area.left() + part.left()) * bytesPerPixel;
                const uchar *then = copy.backdrop.constScanLine(y) + part.left() * bytesPerPixel;
                if (std::memcmp(now, then, size_t(part.width() * bytesPerPixel)) != 0)
                    return false;
            }
        }
        return true;
    }

    RecentCache<Look, Copy, Places> looks_;
    RecentCache<Look, bool, Places> seen_;
    // The look the whole widget was last drawn again for, once.
    std::optional<Look> redrawnFor_;
    // The picture this paint event draws into.
    PaintedImage painted_;
    // The colour shown behind the widget, as given by whoever knows it.
    std::optional<QColor> given_;
    // The colour the widget paints behind itself, its own or the one given.
    std::optional<QColor> fill_;
};

} // namespace tk
