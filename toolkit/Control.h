// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Container.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tk {

// Docking to an edge of the parent's client area, as the window designer does it: top and
// bottom controls keep their height, left and right ones their width, a client one takes what
// is left. None keeps the designed bounds.
enum class Align
{
    None,
    Top,
    Bottom,
    Left,
    Right,
    Client
};

// Base of every control: designed bounds in its parent's client pixels, visibility and
// enabled state of its own, font, colours and hint.
//
// Every window is made at start-up and most stay hidden, some for good. What costs in making a
// Qt widget is its realisation: polishing its style when it is shown, matching its fonts and
// measuring its text, and for a few widgets (text boxes) the making itself. So a control is
// realised when its window is first shown, when its container already is, or when its Qt
// widget is asked for: until then it keeps its bounds, flags, font, colours and names itself,
// the set-up steps that would measure or polish wait (whenRealised), and its Qt widget is made
// only then, from the recipe the control gives: a hidden window holds no Qt widget of its own
// controls. Everything that can be read back, its values and texts, is there from the start.
class Control
{
public:
    Control(Container &parent, std::function<QWidget *()> recipe);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    void setBounds(int left, int top, int width, int height);
    QRect bounds() const;
    // Docks the control; it follows every later change of its parent's size.
    void setAlign(Align align);

    // The control's own flags, whatever its window shows.
    void setVisible(bool visible);
    bool isVisible() const;
    void setEnabled(bool enabled);
    bool isEnabled() const;

    void setFont(const QFont &font);
    QFont font() const;
    void setColor(const QColor &background);
    QColor color() const;
    void setTextColor(const QColor &text);
    void setHint(const QString &hint);

    // What a screen reader calls the control: by default what it shows, its caption.
    void setAccessibleName(const QString &name);
    QString accessibleName() const;
    bool isNamedApart() const { return namedApart_; }
    void setAccessibleDescription(const QString &description);
    QString accessibleDescription() const { return accessibleDescription_; }

    // The Qt widget, realised first: whoever asks for it sees it as it is when shown.
    QWidget *widget() const;

    // Shows the Qt widget if the control is visible, gives it its font and runs the steps that
    // waited; then realises the controls it holds, if it holds any.
    void realise();
    bool isRealised() const { return realised_; }

    // The Qt widget as it is, for the toolkit's own set-up, which must not realise it; none yet
    // for a control not realised.
    QWidget *qtWidget() const { return widget_; }

protected:
    // A set-up step that measures text, loads fonts or needs the style: run now if the control
    // is realised, otherwise when it is.
    void whenRealised(std::function<void()> step);

    // The name the control shows by itself (its caption, without access marks).
    virtual QString shownName() const { return {}; }
    // Tells a screen reader that the shown name changed, unless another name stands for it.
    void shownNameChanged();

    // For a control whose widget fills its background itself: its colour is kept here rather
    // than given to the widget's palette, whose every change Qt resolves, propagates and
    // announces, and each change of it is handed to backgroundChanged().
    void fillsOwnBackground() { ownBackground_ = true; }
    const std::optional<QColor> &background() const { return background_; }
    virtual void backgroundChanged() {}

private:
    void adopt(QWidget *widget);
    void applyPalette();

    QPointer<QWidget> widget_;
    std::function<QWidget *()> recipe_;
    // Where the widget went when it was realised.
    QWidget *parentWidget_ = nullptr;
    Container &container_;
    std::optional<QRect> bounds_;
    Align align_ = Align::None;
    bool visible_ = true;
    bool enabled_ = true;
    std::optional<QFont> font_;
    std::optional<QColor> background_;
    bool ownBackground_ = false;
    std::optional<QColor> text_;
    QString hint_;
    bool realised_ = false;
    std::vector<std::function<void()>> waiting_;
    // Kept here rather than only on the Qt widget, which may be built again.
    QString accessibleName_;
    QString accessibleDescription_;
    bool namedApart_ = false;
};

} // namespace tk
