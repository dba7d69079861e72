// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Button.h"

#include "toolkit/Application.h"
#include "toolkit/ButtonWidget.h"
#include "toolkit/Form.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace tk {

namespace {

// The caption as shown: an ampersand marks the access key and is not drawn, and a doubled one
// draws one ampersand.
QString withoutAccessMarks(const QString &caption)
{
    QString shown;
    shown.reserve(caption.size());
    // "&Fermer" gives "Fermer" and "A && B" gives "A & B"; a single ampersand at the very end is
    // dropped.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            shown += caption.at(i);
        else if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
            shown += caption.at(++i);
    }
    return shown;
}

} // namespace

ButtonWidget::ButtonWidget(Button *owner) : owner_(owner)
{
    // Mouse, keyboard, shortcut and Button::click all end in this signal, so the owner has one
    // place to act on a click.
    connect(this, &QAbstractButton::clicked, this, [this] { owner_->clicked(); });
}

bool ButtonWidget::event(QEvent *event)
{
    // The access key clicks at once, and never a disabled button.
    if (event->type() == QEvent::Shortcut) {
        // Tested by event type and not by shortcut id, so the keys grabbed in setShortcut click
        // here just as the caption's access key does. The event counts as handled even when
        // nothing is clicked.
        if (isEnabled() && isVisible())
            click();
        return true;
    }
    return QAbstractButton::event(event);
}

void ButtonWidget::keyPressEvent(QKeyEvent *event)
{
    // Return clicks as it is pressed; the space bar is left to QAbstractButton, which clicks when
    // it is released.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ButtonWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    // Asked at each paint, so the default frame follows whatever button the form names at that
    // moment.
    Form *form = owner_->owningForm();
    if (form && form->defaultButton() == owner_)
        option.features |= QStyleOptionButton::DefaultButton;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QString shown = text();
    // Measured without the access marks, since they take no room when drawn; counting them would
    // push the centred block off centre.
    const int textWidth = fontMetrics().horizontalAdvance(withoutAccessMarks(shown));
    const int glyphWidth = glyph.isNull() ? 0 : glyph.size().width();
    // The gap exists only between two things: without a glyph or a caption it is 0, and a spacing
    // of -1 counts as 0 here.
    const int gap = glyph.isNull() || shown.isEmpty() ? 0 : std::max(spacing, 0);
    const int shift = isDown() ? 1 : 0;

    int glyphLeft = 0;
    QRect textRect;
    // Glyph, gap and caption are centred as one block. With width 100, glyph 18, gap 4 and text
    // 40, the block starts at 19: a left glyph stands at 19 and its text at 41, while with a right
    // glyph the text stands at 19 and the glyph at 63.
    if (margin < 0) {
        const int start = (width() - glyphWidth - gap - textWidth) / 2;
        glyphLeft = side == GlyphSide::Left ? start : start + textWidth + gap;
        const int textLeft = side == GlyphSide::Left ? start + glyphWidth + gap : start;
        textRect = QRect(textLeft, 0, textWidth, height());
    } else if (side == GlyphSide::Left) {
        // With width 100, margin 6 and glyph 18, the glyph ends at 24. Spacing -1 gives the
        // caption the remaining 76 pixels to be centred in; spacing 4 starts it at 28, in a
        // rectangle of its own width.
        glyphLeft = margin;
        const int rest = glyphLeft + glyphWidth;
        textRect = spacing < 0 ? QRect(rest, 0, width() - rest, height())
                               : QRect(rest + gap, 0, textWidth, height());
    } else {
        // The mirror case: the same sizes put the glyph at 76, and a 40-pixel text with spacing 4
        // at 32.
        glyphLeft = width() - margin - glyphWidth;
        textRect = spacing < 0 ? QRect(0, 0, glyphLeft, height())
                               : QRect(glyphLeft - gap - textWidth, 0, textWidth, height());
    }

    if (!glyph.isNull()) {
        const QPixmap &pixmap = isEnabled() ? glyph.normal() : glyph.disabled();
        const int top = (height() - glyph.size().height()) / 2;
        painter.drawPixmap(glyphLeft + shift, top + shift, pixmap);
    }
    // Takes the caption with its ampersands, which TextShowMnemonic turns into the underline. The
    // text moves by the same pixel as the glyph while the button is down.
    style()->drawItemText(&painter, textRect.translated(shift, shift),
                          Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), shown,
                          QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// A button is made when its window is first shown; until then it keeps its caption and looks.
Button::Button(Container &parent, const QString &caption)
    : Control(parent,
              [this] {
                  // Runs at realisation, not in the constructor, so it picks up whatever the
                  // setters have stored by then.
                  auto *made = new ButtonWidget(this);
                  giveLooks(*made);
                  made->setFocusPolicy(focusPolicy_);
                  return made;
              }),
      caption_(caption)
{
    // Captioned once the control owns the widget (see CheckBox).
    whenRealised([this] { buttonWidget()->setText(caption_); });
}

ButtonWidget *Button::buttonWidget() const
{
    // Null until the control is realised, so callers test it or realise first. The cast holds
    // because the recipe makes no other kind of widget.
    return static_cast<ButtonWidget *>(qtWidget());
}

void Button::setCaption(const QString &caption)
{
    caption_ = caption;
    if (buttonWidget())
        buttonWidget()->setText(caption);
    // Tells a screen reader of the new name, unless the control was given an accessible name apart
    // from its caption.
    shownNameChanged();
}

QString Button::shownName() const
{
    return withoutAccessMarks(caption());
}

QString Button::caption() const
{
    return caption_;
}

void Button::setShortcut(const QKeySequence &keys)
{
    shortcut_ = keys;
    // Beside the access key that the caption gives the widget, which keeps its own.
    whenRealised([this, keys] { buttonWidget()->grabShortcut(keys, Qt::WindowShortcut); });
}

void Button::setGlyph(const Glyph &glyph)
{
    glyph_ = glyph;
    restyle();
}

void Button::setGlyphSide(GlyphSide side)
{
    side_ = side;
    restyle();
}

void Button::setMargin(int margin)
{
    margin_ = margin;
    restyle();
}

void Button::setSpacing(int spacing)
{
    spacing_ = spacing;
    restyle();
}

void Button::giveLooks(ButtonWidget &made) const
{
    made.glyph = glyph_;
    made.side = side_;
    made.margin = margin_;
    made.spacing = spacing_;
}

void Button::restyle()
{
    // Before the widget exists there is nothing to refresh: the recipe hands over the stored looks
    // later.
    if (ButtonWidget *made = buttonWidget()) {
        giveLooks(*made);
        made->update();
    }
}

void Button::setFocusPolicy(Qt::FocusPolicy policy)
{
    focusPolicy_ = policy;
    if (ButtonWidget *made = buttonWidget())
        made->setFocusPolicy(policy);
}

void Button::click()
{
    // Clicked as shown: in its window, which some kinds of button act on.
    widget();
    // QAbstractButton ignores this on a disabled button; otherwise its signal comes back through
    // clicked() below.
    buttonWidget()->click();
}

bool Button::isDown() const
{
    return buttonWidget() && buttonWidget()->isDown();
}

Form *Button::owningForm() const
{
    return Form::of(qtWidget());
}

void Button::clicked()
{
    // A handler replaces the kind's own action entirely: a Close button with one closes its window
    // only if the handler does so. Dispatch reports an error raised in it.
    if (onClick) {
        Application::instance().dispatch(onClick);
        return;
    }
    Form *form = owningForm();
    if (!form)
        return;
    // Custom and Help match neither branch, so without a handler their click does nothing.
    if (kind_ == ButtonKind::Close)
        form->close();
    else if (kind_ == ButtonKind::Ok)
        form->setModalResult(Form::Ok);
}

namespace {

// The caption and glyph a button of a standard kind has unless its window sets others.
QString standardCaption(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::Close:
        return QStringLiteral("&Fermer");
    case ButtonKind::Ok:
        return QStringLiteral("OK");
    case ButtonKind::Help:
        return QStringLiteral("&Aide");
    case ButtonKind::Custom:
        break;
    }
    return {};
}

Glyph standardGlyph(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::Close:
        return Glyph::fromArtwork(art::GlyphId::ExitDoor, 18);
    case ButtonKind::Ok:
        return Glyph::fromArtwork(art::GlyphId::OkCheck, 18);
    case ButtonKind::Help:
        return Glyph::fromArtwork(art::GlyphId::Help, 18);
    case ButtonKind::Custom:
        break;
    }
    return {};
}

} // namespace

PushButton::PushButton(Container &parent, const QString &caption, ButtonKind kind)
    : Button(parent, caption.isEmpty() ? standardCaption(kind) : caption)
{
    // The kind sets the click action; caption and glyph are chosen from it only here, so a later
    // setKind leaves both as they are.
    setKind(kind);
    setGlyph(standardGlyph(kind));
    setFocusPolicy(Qt::StrongFocus);
}

PictureButton::PictureButton(Container &parent, const QString &caption) : Button(parent, caption)
{
    // A click then leaves the keyboard focus where it was, for instance in the field being edited.
    setFocusPolicy(Qt::NoFocus);
}

} // namespace tk
