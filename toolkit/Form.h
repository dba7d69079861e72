// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Container.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QEventLoop;
class QWidget;

namespace tk {

class Button;
class Control;
class FormViewport;
class FormWidget;

enum class BorderStyle
{
    Sizeable, // normal window, minimise and maximise boxes
    Single,   // fixed size, minimise box and close box
    ToolLike, // fixed size, close box only
    Dialog,   // fixed size dialog, close box only
};

// A top-level window. Show, Show modally and Close follow one set of rules for every window:
// the on-show handler runs only on the passage from hidden to shown, Close asks the
// close-query handler, and closing the main window ends the program.
class Form : public Container
{
public:
    explicit Form(const QString &caption);
    ~Form() override;

    // The window, its controls realised first (see Control).
    QWidget *widget() const override;
    // The window as it is, for the toolkit's own use, which must not realise it.
    QWidget *qtWidget() const;
    QFont inheritedFont() const override { return font(); }
    QWidget *parentForControls() const override;

    void setCaption(const QString &caption);
    QString caption() const;
    void setBorder(BorderStyle border);
    BorderStyle border() const { return border_; }
    void setClientSize(int width, int height);
    // Designed outer size, frame included; the client area is what the frame leaves.
    void setOuterSize(int width, int height);
    void setDesignedPosition(int left, int top);
    void setCentred(bool centred) { centred_ = centred; }
    void setColor(const QColor &background);
    void setFont(const QFont &font);
    QFont font() const;
    void setIcon(const QPixmap &icon);

    // Enter presses the default button unless the focused control takes Enter itself.
    void setDefaultButton(Button *button) { defaultButton_ = button; }
    Button *defaultButton() const { return defaultButton_; }
    // The control focused when the window first opens.
    void setInitialFocus(Control *control);

    // Realises the window's controls (see Control); showing the window does it first.
    void realise();
    void setTabOrder(std::initializer_list<Control *> controls);

    void show();
    void showMaximized();
    int showModal();
    void close();
    bool isVisible() const;
    bool isModal() const { return modalLoop_ != nullptr; }

    // The form whose window holds this widget, if any.
    static Form *of(const QWidget *widget);

    // What a screen reader says of the window beside its caption (what it shows as a whole).
    void setAccessibleDescription(const QString &description);
    QString accessibleDescription() const { return accessibleDescription_; }
    // Has a screen reader say the text for this window (see accessibility::announce).
    void announce(const QString &text);

    // Where a centred window goes: half the free screen each way, truncated, never negative.
    static QPoint centredPosition(QSize screen, QSize outer);

    std::function<void()> onShow;
    std::function<void(bool &canClose)> onCloseQuery;

    enum ModalResult
    {
        None = 0,
        Ok = 1,
        Cancel = 2
    };
    void setModalResult(ModalResult result);

private:
    friend class FormWidget;
    void placeBeforeShowing();
    // What a window not yet visible goes through before Qt shows it, normal or maximised.
    void prepareShowing();
    static void applyTabOrder(const std::vector<Control *> &controls);
    void place(const QMargins &frame);
    void fitToFrame();
    bool keepMaximising();
    void bringToFront();
    void activateSoon();
    void unminimise();
    void hideWindow();
    void activated();
    void bringBackIfLost();
    void minimised();
    void tellWindowManager();

    FormWidget *widget_;
    FormViewport *viewport_;
    QString caption_;
    BorderStyle border_ = BorderStyle::Sizeable;
    QString accessibleDescription_;
    QSize designedOuter_;
    // Where the frame's top left corner goes when the window is next shown.
    QPoint outerPosition_;
    // This window's own frame: a guess until the window manager has framed it once.
    QMargins frame_;
    // The client area the window was last given; the user has moved it if it is elsewhere.
    QRect placed_;
    bool centred_ = false;
    bool fixedSize_ = false;
    bool fitPending_ = false;
    // Shown maximised, and not yet seen maximised by the window manager.
    bool maximisePending_ = false;
    int maximiseRequests_ = 0;
    Button *defaultButton_ = nullptr;
    Control *initialFocus_ = nullptr;
    std::vector<std::vector<Control *>> tabOrders_;
    QEventLoop *modalLoop_ = nullptr;
    // The window the program brought to the front last, until it is activated.
    static Form *toActivate_;
    // The window a modal window blocks, and stands on, while it is open.
    Form *blocked_ = nullptr;
    ModalResult modalResult_ = None;
};

} // namespace tk
