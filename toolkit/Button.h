// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Control.h"
#include "toolkit/Glyph.h"

#include <QKeySequence>

#include <functional>

namespace tk {

class ButtonWidget;
class Form;

enum class GlyphSide
{
    Left,
    Right
};

// What a button does on its own when it has no click handler.
enum class ButtonKind
{
    Custom, // nothing
    Close,  // closes its window
    Help,   // nothing of its own: its click handler says what help it gives
    Ok,     // ends its dialog with the OK result
};

// A button with a caption and a glyph. An "&" in the caption marks its access key: the next
// letter is underlined and Alt with it clicks the button, unless the button is disabled.
class Button : public Control
{
public:
    Button(Container &parent, const QString &caption);

    void setCaption(const QString &caption);
    QString caption() const;
    void setGlyph(const Glyph &glyph);
    void setGlyphSide(GlyphSide side);
    // Margin -1 centres glyph and caption together; otherwise the glyph stands that far from
    // the edge. Spacing -1 centres the caption in the space the glyph leaves.
    void setMargin(int margin);
    void setSpacing(int spacing);
    void setKind(ButtonKind kind) { kind_ = kind; }
    ButtonKind kind() const { return kind_; }

    // A key combination that clicks the button from anywhere in its window, as its access key
    // does, for a button that has none or takes no focus. A screen reader says it with the
    // button.
    void setShortcut(const QKeySequence &keys);
    QKeySequence shortcut() const { return shortcut_; }

    // Clicks the button as the user would; a disabled button does nothing.
    void click();
    bool isDown() const;

    std::function<void()> onClick;

protected:
    ButtonWidget *buttonWidget() const;
    QString shownName() const override;
    void setFocusPolicy(Qt::FocusPolicy policy);

private:
    friend class ButtonWidget;
    void clicked();
    Form *owningForm() const;
    // The looks kept here, given to the widget when it is made and whenever one changes.
    void giveLooks(ButtonWidget &made) const;
    void restyle();

    ButtonKind kind_ = ButtonKind::Custom;
    // What the widget is made with.
    QString caption_;
    Glyph glyph_;
    GlyphSide side_ = GlyphSide::Left;
    int margin_ = -1;
    int spacing_ = 4;
    Qt::FocusPolicy focusPolicy_ = Qt::StrongFocus;
    QKeySequence shortcut_;
};

// A push button: takes the keyboard focus, Enter or the space bar click it while focused.
class PushButton : public Button
{
public:
    PushButton(Container &parent, const QString &caption, ButtonKind kind = ButtonKind::Custom);
};

// A picture button: never takes the keyboard focus.
class PictureButton : public Button
{
public:
    PictureButton(Container &parent, const QString &caption);
};

} // namespace tk
