// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/SpinEdit.h"

#include "toolkit/Accessibility.h"
#include "toolkit/Application.h"
#include "toolkit/PaintedImage.h"
#include "toolkit/RecentCache.h"
#include "toolkit/ServerLook.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace tk {

namespace {

constexpr int arrowWidth = 15;

bool isTypable(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
           c == QLatin1Char('-') || QString(c) == QLocale().decimalPoint();
}

// Alt with a key is an access key that no enabled button took: it types nothing.
bool isUnansweredAccessKey(const QKeyEvent *event)
{
    return (event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier);
}

// Only the keys that would insert text are filtered; Ctrl shortcuts and editing keys pass.
// Ctrl with Alt is how some keyboards type their third characters, so it is filtered too.
bool isRefused(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !(modifiers & Qt::AltModifier))
        return false;
    const QString text = event->text();
    for (const QChar c : text) {
        if (c.isPrint() && !isTypable(c))
            return true;
    }
    return false;
}

// Every colour of a palette's group in use: what a drawing with that palette depends on. A
// palette set again with the same colours is a new palette with the same colours.
struct Colours
{
    int group = 0;
    std::array<QRgb, QPalette::NColorRoles> roles{};
    bool operator==(const Colours &) const = default;
};

// The colours of the last few palettes read, by identity and group in use: a field is drawn
// with one of a few colours, and reading every role again costs more than drawing from a copy.
template <std::size_t Places> class ColoursRead
{
public:
    const Colours &of(const QPalette &palette)
    {
        const QPalette::ColorGroup group = palette.currentColorGroup();
        return seen_.get({palette.cacheKey(), int(group)}, [&] {
            Colours colours{int(group), {}};
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                colours.roles[role] = palette.color(group, QPalette::ColorRole(role)).rgba();
            return colours;
        });
    }

private:
    struct Seen
    {
        qint64 palette = 0;
        int group = 0;
        bool operator==(const Seen &) const = default;
    };
    RecentCache<Seen, Colours, Places> seen_;
};

Colours coloursOf(const QPalette &palette)
{
    static ColoursRead<8> read;
    return read.of(palette);
}

} // namespace

// The style draws a field's frame and background, anti-aliased, at every repaint, and its
// arrow buttons likewise. Each of these pictures is drawn once for a size, colours and state,
// and copied afterwards.
class CachedPanels : public QProxyStyle
{
public:
    static CachedPanels *shared()
    {
        static QPointer<CachedPanels> style;
        if (!style) {
            style = new CachedPanels;
            style->setParent(qApp);
        }
        return style;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const bool cached = element == PE_PanelLineEdit || element == PE_PanelButtonBevel ||
                            element == PE_IndicatorArrowUp || element == PE_IndicatorArrowDown;
        if (!cached || option->rect.isEmpty()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        Panel panel{element,
                    option->rect.size(),
                    option->state,
                    option->direction,
                    painter->device()->devicePixelRatioF(),
                    -1,
                    -1,
                    coloursOf(option->palette)};
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            panel.lineWidth = frame->lineWidth;
            panel.midLineWidth = frame->midLineWidth;
        }
        const QPixmap &picture = drawn_.get(panel, [&] {
            QPixmap drawing(panel.size * panel.ratio);
            drawing.setDevicePixelRatio(panel.ratio);
            drawing.fill(Qt::transparent);
            QPainter onDrawing(&drawing);
            onDrawing.setFont(painter->font());
            onDrawing.setPen(painter->pen());
            onDrawing.setBrush(painter->brush());
            drawAtOrigin(element, option, &onDrawing, widget);
            return drawing;
        });
        painter->drawPixmap(option->rect.topLeft(), picture);
    }

private:
    // What one of these pictures depends on.
    struct Panel
    {
        PrimitiveElement element = PE_PanelLineEdit;
        QSize size;
        QStyle::State state;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qreal ratio = 1;
        int lineWidth = -1;
        int midLineWidth = -1;
        Colours colours;
        bool operator==(const Panel &) const = default;
    };
    // Room for every size, state and colour of the fields of a few windows.
    mutable RecentCache<Panel, QPixmap, 64> drawn_;

    // The option is copied in its own type: style options have no virtual destructor.
    template <class Option>
    void drawCopyAtOrigin(PrimitiveElement element, const Option &option, QPainter *painter,
                          const QWidget *widget) const
    {
        Option moved(option);
        moved.rect.moveTopLeft(QPoint(0, 0));
        QProxyStyle::drawPrimitive(element, &moved, painter, widget);
    }

    void drawAtOrigin(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                      const QWidget *widget) const
    {
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option))
            drawCopyAtOrigin(element, *frame, painter, widget);
        else if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option))
            drawCopyAtOrigin(element, *button, painter, widget);
        else
            drawCopyAtOrigin(element, *option, painter, widget);
    }
};

// The line edit under a spin edit. Its two arrows are drawn inside its right edge rather than
// made of child buttons, so that recolouring the field repaints it once.
class SpinEditWidget : public QLineEdit
{
public:
    explicit SpinEditWidget(SpinEdit *owner) : owner_(owner)
    {
        setStyle(CachedPanels::shared());
        setTextMargins(0, 0, arrowWidth, 0);
        takeOverBackground();
        repeat_.setTimerType(Qt::PreciseTimer);
        connect(&repeat_, &QTimer::timeout, this, [this] {
            repeat_.setInterval(repeatPause);
            if (arrowRect(pressed_).contains(mapFromGlobal(QCursor::pos())))
                owner_->step(pressed_);
        });
        server_.onDropped = [this] { leaveServer(); };
        connect(this, &QLineEdit::textChanged, this, [this] {
            if (server_.isShown())
                shownByServer();
            accessibility::valueChanged(this, owner_->value());
            Application::instance().dispatch(owner_->onChange);
        });
    }

    // The up arrow (+1) or the down arrow (-1).
    QRect arrowRect(int delta) const
    {
        const int inner = height() - 2 * frameWidth;
        const int left = width() - arrowWidth - frameWidth;
        if (delta > 0)
            return {left, frameWidth, arrowWidth, inner / 2};
        return {left, frameWidth + inner / 2, arrowWidth, inner - inner / 2};
    }

    int arrowAt(QPoint point) const
    {
        if (arrowRect(+1).contains(point))
            return +1;
        if (arrowRect(-1).contains(point))
            return -1;
        return 0;
    }

    // Recolouring the field only repaints it.
    void recoloured()
    {
        takeOverBackground();
        if (!shownByServer())
            update();
    }

    // The colour the field is filled with.
    QColor fieldColour() const
    {
        const std::optional<QColor> &own = owner_->background();
        return own ? *own : palette().color(backgroundRole());
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QLineEdit::event(event);
        if (server_.isShown() && changesLook(event->type()))
            shownByServer();
        return handled;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            owner_->step(event->key() == Qt::Key_Up ? +1 : -1);
            event->accept();
            return;
        }
        if (isUnansweredAccessKey(event)) {
            event->ignore();
            return;
        }
        // Accepted, so that Enter never reaches the window's default button.
        if (isRefused(event)) {
            QApplication::beep();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        // Another window taking the activation does not leave the field.
        if (event->reason() != Qt::ActiveWindowFocusReason &&
            event->reason() != Qt::PopupFocusReason)
            owner_->leave();
    }

    // A field without the focus shows nothing but its text, colours and arrows, and laying its
    // text out again costs more than copying a picture: such a field is drawn once for what it
    // shows, and copied afterwards.
    void paintEvent(QPaintEvent *event) override { paintFieldOrLook(event); }

    // The style draws the field's frame and background with the field's own colour, as it
    // would with a palette giving that colour to the window, the base and the buttons.
    void initStyleOption(QStyleOptionFrame *option) const override
    {
        QLineEdit::initStyleOption(option);
        if (owner_->background())
            option->palette = fieldPalette(option->palette.currentColorGroup());
    }

    // An arrow steps when the mouse is released on it, and over and over while it is held.
    void mousePressEvent(QMouseEvent *event) override
    {
        const int arrow =
            event->button() == Qt::LeftButton ? arrowAt(event->position().toPoint()) : 0;
        if (!arrow) {
            QLineEdit::mousePressEvent(event);
            return;
        }
        // Pressing an arrow moves the focus into the field, as clicking the field would.
        setFocus(Qt::MouseFocusReason);
        pressed_ = arrow;
        repeat_.start(initialRepeatPause);
        update(arrowRect(arrow));
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!pressed_) {
            QLineEdit::mouseReleaseEvent(event);
            return;
        }
        const int arrow = pressed_;
        const bool repeated = repeat_.interval() == repeatPause;
        pressed_ = 0;
        repeat_.stop();
        update(arrowRect(arrow));
        if (!repeated && arrowRect(arrow).contains(event->position().toPoint()))
            owner_->step(arrow);
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!pressed_)
            QLineEdit::mouseMoveEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // A quick second click on an arrow is one more step, not a word selection.
        if (arrowAt(event->position().toPoint()))
            mousePressEvent(event);
        else
            QLineEdit::mouseDoubleClickEvent(event);
    }

private:
    static constexpr int frameWidth = 1;
    static constexpr int initialRepeatPause = 400;
    static constexpr int repeatPause = 100;

    // What Qt tells a widget of, besides its text and colour, that a field's look depends on.
    static bool changesLook(QEvent::Type type)
    {
        switch (type) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::EnabledChange:
        case QEvent::ActivationChange:
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::ReadOnlyChange:
        case QEvent::Resize:
            return true;
        default:
            return false;
        }
    }

    // A field showing a look it keeps shows it from the X server where it can (see
    // ServerLook), and Qt does not repaint it meanwhile: a step recolouring two fields then
    // sends a few bytes. Anything else, and a look not kept yet, Qt paints as before.
    bool shownByServer()
    {
        const QImage *look = nullptr;
        if (ServerLook::available() && testAttribute(Qt::WA_OpaquePaintEvent) && isVisible()) {
            if (const std::optional<Look> key = lookKey())
                look = looks_.find(*key);
        }
        if (look && server_.show(*look)) {
            if (updatesEnabled())
                setUpdatesEnabled(false);
            return true;
        }
        leaveServer();
        return false;
    }

    // Qt paints the field again, and repaints it now.
    void leaveServer()
    {
        server_.hide();
        if (!updatesEnabled())
            setUpdatesEnabled(true);
    }

    void paintFieldOrLook(QPaintEvent *event)
    {
        const std::optional<Look> key = lookKey();
        if (!key) {
            paintField(event);
            return;
        }
        if (const QImage *look = looks_.find(*key)) {
            if (!copiedIntoBackingStore(*look, event->region()))
                QPainter(this).drawImage(0, 0, *look);
            if (!server_.isShown())
                shownByServer();
            return;
        }
        // A widget cannot be rendered from inside its own paint event: the copy is made once
        // this drawing is over.
        paintField(event);
        if (!snapshotPending_) {
            snapshotPending_ = true;
            QTimer::singleShot(0, this, [this] { keepSnapshot(); });
        }
    }

    // A field given a colour of its own fills its background itself when it draws its text,
    // and a copy of its look needs no filling: Qt need not draw what lies behind a field
    // whose colour hides it.
    void takeOverBackground()
    {
        const std::optional<QColor> &colour = owner_->background();
        const bool own = colour && colour->alpha() == 255;
        if (own == testAttribute(Qt::WA_OpaquePaintEvent))
            return;
        setAttribute(Qt::WA_OpaquePaintEvent, own);
        // Without a background of its own, what lies behind the field shows at its corners.
        if (!own)
            update();
    }

    void paintField(QPaintEvent *event)
    {
        // The look kept of this drawing is made in the backing store's format.
        if (!drawingSnapshot_)
            findBackingStore();
        if (const std::optional<QColor> &colour = owner_->background())
            QPainter(this).fillRect(rect(), *colour);
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        drawArrow(painter, +1, QStyle::PE_IndicatorArrowUp);
        drawArrow(painter, -1, QStyle::PE_IndicatorArrowDown);
    }

    void keepSnapshot()
    {
        snapshotPending_ = false;
        if (const std::optional<Look> key = lookKey(); key && !looks_.find(*key)) {
            looks_.keep(*key, drawSnapshot());
            shownByServer();
        }
    }

    QImage drawSnapshot()
    {
        const qreal ratio = devicePixelRatioF();
        // A look without transparency is copied as it is, without blending, in the format of
        // the picture the window is painted into.
        const bool opaque = testAttribute(Qt::WA_OpaquePaintEvent);
        QImage snapshot(size() * ratio,
                        opaque ? paintedFormat_ : QImage::Format_ARGB32_Premultiplied);
        snapshot.setDevicePixelRatio(ratio);
        if (opaque)
            snapshot.fill(*owner_->background());
        else
            snapshot.fill(Qt::transparent);
        drawingSnapshot_ = true;
        render(&snapshot, QPoint(), QRegion(), QWidget::RenderFlags());
        drawingSnapshot_ = false;
        return snapshot;
    }

    // Finds the window's backing store this paint event draws into; false when the field is
    // drawn elsewhere (rendered into a picture, or through another widget's painter).
    bool findBackingStore()
    {
        QPoint offset;
        QPaintDevice *device = sharedPainter() ? nullptr : redirected(&offset);
        if (!painted_.find(*this, device, offset, PaintedImage::BackingStoreOnly))
            return false;
        paintedFormat_ = painted_.image().format();
        return true;
    }

    // An opaque look is copied row by row into the window's backing store: a painter begun on
    // the field would cost more than the copy itself. Only where the field is being painted,
    // and only into a picture of the look's own format and scale.
    bool copiedIntoBackingStore(const QImage &look, const QRegion &region)
    {
        if (!findBackingStore())
            return false;
        // At a fractional scale the field does not cover whole pixels: the painter decides.
        const qreal ratio = painted_.image().devicePixelRatio();
        if (ratio != std::floor(ratio) || !testAttribute(Qt::WA_OpaquePaintEvent) ||
            ratio != look.devicePixelRatio())
            return false;
        return painted_.copyRows(look, region);
    }

    // Everything a field without the focus shows depends on.
    struct Look
    {
        QString text;
        QSize size;
        qreal ratio = 1;
        bool enabled = true;
        bool active = false;
        bool underMouse = false;
        bool readOnly = false;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QFont font;
        Colours colours;
        Colours applicationColours;
        bool operator==(const Look &) const = default;
    };

    // What the field shows, or nothing when it shows more: a cursor, a selection, a pressed
    // arrow, or a text too wide to be shown from its start.
    std::optional<Look> lookKey() const
    {
        // The field that holds its window's focus keeps a cursor, even while a menu is open.
        if (drawingSnapshot_ || window()->focusWidget() == this || pressed_ || hasSelectedText() ||
            !textFits())
            return std::nullopt;
        return Look{text(),
                    size(),
                    devicePixelRatioF(),
                    isEnabled(),
                    isActiveWindow(),
                    underMouse(),
                    isReadOnly(),
                    alignment(),
                    layoutDirection(),
                    font(),
                    fieldColours_.of(owner_->background()
                                         ? fieldPalette(palette().currentColorGroup())
                                         : palette()),
                    applicationColours_.of(QApplication::palette())};
    }

    // A text that fits is laid out from the field's left edge whatever the cursor did before.
    // The answer is remembered for the last text, font and width measured.
    bool textFits() const
    {
        if (text() != measuredText_ || font() != measuredFont_ || width() != measuredWidth_) {
            measuredText_ = text();
            measuredFont_ = font();
            measuredWidth_ = width();
            const int room = width() - 2 * frameWidth - arrowWidth - 2 * textSlack;
            measuredFits_ = fontMetrics().horizontalAdvance(text()) <= room;
        }
        return measuredFits_;
    }

    // The field's palette with its own colour given to the window, the base and the buttons,
    // made once for each palette and colour of the last few.
    QPalette fieldPalette(QPalette::ColorGroup group) const
    {
        const QColor colour = *owner_->background();
        QPalette field = fieldPalettes_.get({palette().cacheKey(), colour.rgba()}, [&] {
            QPalette made = palette();
            for (const QPalette::ColorRole role :
                 {QPalette::Window, QPalette::Base, QPalette::Button})
                made.setColor(role, colour);
            return made;
        });
        field.setCurrentColorGroup(group);
        return field;
    }

    static constexpr int textSlack = 4;
    struct FieldPaletteKey
    {
        qint64 palette = 0;
        QRgb colour = 0;
        bool operator==(const FieldPaletteKey &) const = default;
    };
    mutable RecentCache<FieldPaletteKey, QPalette, 4> fieldPalettes_;
    // Read for this field alone: many fields, each in a few colours, would take turns in a
    // cache shared by all.
    mutable ColoursRead<4> fieldColours_;
    mutable ColoursRead<2> applicationColours_;
    // The last few looks of this field: a field may be shown in turn in a few colours.
    RecentCache<Look, QImage, 4> looks_;
    // The format of the picture the window was last painted into.
    QImage::Format paintedFormat_ = QImage::Format_RGB32;
    PaintedImage painted_;
    bool drawingSnapshot_ = false;
    bool snapshotPending_ = false;
    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable int measuredWidth_ = -1;
    mutable bool measuredFits_ = false;

    void drawArrow(QPainter &painter, int delta, QStyle::PrimitiveElement indicator) const
    {
        // The arrows keep the button face whatever colour the field is given.
        QStyleOptionButton button;
        button.initFrom(this);
        button.palette = QApplication::palette();
        button.rect = arrowRect(delta);
        button.state |= pressed_ == delta ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.palette = button.palette;
        arrow.rect = button.rect.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(indicator, &arrow, &painter, this);
    }

    SpinEdit *owner_;
    QTimer repeat_;
    int pressed_ = 0;
    ServerLook server_{*this};
};

// A line edit lays its text out whenever it is given one, so the field is made when its window
// is first shown; until then the spin edit keeps its text.
SpinEdit::SpinEdit(Container &parent, int minValue, int maxValue, int value)
    : Control(parent, [this] { return new SpinEditWidget(this); }), minValue_(minValue),
      maxValue_(maxValue), text_(QString::number(clamped(value)))
{
    fillsOwnBackground();
    // The text the field had before it was made is no change.
    whenRealised([this] {
        const QSignalBlocker quiet(madeEditor());
        madeEditor()->setText(text_);
    });
}

QLineEdit *SpinEdit::editor() const
{
    return static_cast<QLineEdit *>(widget());
}

void SpinEdit::backgroundChanged()
{
    static_cast<SpinEditWidget *>(madeEditor())->recoloured();
}

QColor SpinEdit::fieldColor() const
{
    if (const QLineEdit *made = madeEditor())
        return static_cast<const SpinEditWidget *>(made)->fieldColour();
    return background().value_or(QApplication::palette().color(QPalette::Base));
}

QLineEdit *SpinEdit::madeEditor() const
{
    return static_cast<QLineEdit *>(qtWidget());
}

QString SpinEdit::text() const
{
    const QLineEdit *made = madeEditor();
    return made ? made->text() : text_;
}

namespace {

// A sign at most, then digits only: what a spin edit reads as a number.
bool isWholeNumber(const QString &text)
{
    const qsizetype first = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'));
    if (first == text.size())
        return false;
    return std::all_of(text.begin() + first, text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The integer a text holds, held at the ends of 64 bits when it is longer; nothing for a text
// that is no integer.
std::optional<long long> wholeNumber(const QString &text)
{
    if (!isWholeNumber(text))
        return std::nullopt;
    bool ok = false;
    const long long number = text.toLongLong(&ok);
    if (ok)
        return number;
    return text.startsWith(QLatin1Char('-')) ? std::numeric_limits<long long>::min()
                                             : std::numeric_limits<long long>::max();
}

} // namespace

int SpinEdit::value() const
{
    const std::optional<long long> number = wholeNumber(text());
    if (!number)
        return minValue_;
    // An integer too long for 32 bits is still an integer outside the limits: it reads as the
    // nearest one, as leaving the field will make it.
    if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return clamped(*number);
    return static_cast<int>(*number);
}

int SpinEdit::clamped(long long value) const
{
    return static_cast<int>(std::clamp<long long>(value, minValue_, maxValue_));
}

void SpinEdit::setValue(int value)
{
    // Setting the same text again is no change and raises no change event.
    const QString text = QString::number(clamped(value));
    if (QLineEdit *made = madeEditor()) {
        made->setText(text);
    } else if (text != text_) {
        text_ = text;
        Application::instance().dispatch(onChange);
    }
}

void SpinEdit::step(int delta)
{
    editor()->setText(QString::number(clamped(static_cast<long long>(value()) + delta)));
}

void SpinEdit::leave()
{
    // Only an integer outside the limits is corrected; a text that is no integer stays.
    const std::optional<long long> number = wholeNumber(text());
    if (number && clamped(*number) != *number)
        setValue(clamped(*number));
}

} // namespace tk
