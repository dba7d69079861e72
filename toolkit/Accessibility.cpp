// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Accessibility.h"

#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Control.h"
#include "toolkit/Form.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Memo.h"
#include "toolkit/RadioGroup.h"
#include "toolkit/SpinEdit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace tk::accessibility {

namespace {

bool forcedListening = false;
std::function<void(const QAccessibleEvent &)> eventWatcher;

// Every event the toolkit raises goes through here.
void raiseEvent(QAccessibleEvent *event)
{
    if (eventWatcher)
        eventWatcher(*event);
    QAccessible::updateAccessibility(event);
}

// Whether an assistive technology listens: only then are events raised and announcements made.
bool listening()
{
    return forcedListening || QAccessible::isActive();
}

Control *controlOf(const QObject *object)
{
    return static_cast<Control *>(object->property("tk.control").value<void *>());
}

Form *formOf(const QObject *object)
{
    return static_cast<Form *>(object->property("tk.form").value<void *>());
}

// A modal window blocks the others' input; a screen reader's actions are input too.
bool blockedByModal(const QWidget *widget)
{
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != widget->window();
}

// A text that a screen reader reads but cannot change through this interface: the readout of
// a label, the digits of a spin edit (typed with the keyboard as usual).
class ReadOnlyText : public QAccessibleTextInterface
{
public:
    virtual QString fullText() const = 0;

    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = fullText();
        if (endOffset < 0 || endOffset > all.size())
            endOffset = int(all.size());
        if (startOffset < 0 || startOffset >= endOffset)
            return {};
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(fullText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
};

// A key combination written the way AT-SPI toolkits write accelerators ("<Alt>1").
QString acceleratorText(const QKeySequence &keys)
{
    const QKeyCombination combination = keys[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QString text;
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("<Control>");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("<Alt>");
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("<Shift>");
    return text + QKeySequence(combination.key()).toString(QKeySequence::PortableText).toLower();
}

// One description for every toolkit control: what it is comes from the control itself, so
// that its name and value are those its window gave it, whenever Qt builds this interface.
class ControlInterface : public QAccessibleWidget,
                         public QAccessibleValueInterface,
                         public ReadOnlyText
{
public:
    ControlInterface(QWidget *widget, Control *control)
        : QAccessibleWidget(widget, roleOf(control)), control_(control)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return control_->accessibleName();
        case QAccessible::Description: {
            // A control described by nothing else is described by its hint, as Qt does.
            QString description = control_->accessibleDescription();
            if (description.isEmpty())
                description = widget()->toolTip();
            // The pupil hears a field's limits with it, rather than learning them from a clamp.
            if (const auto *spin = dynamic_cast<const SpinEdit *>(control_)) {
                const QString limits =
                    QStringLiteral("de %1 à %2").arg(spin->minValue()).arg(spin->maxValue());
                description =
                    description.isEmpty() ? limits : description + QStringLiteral(", ") + limits;
            }
            return description;
        }
        case QAccessible::Value:
            return hasText() ? fullText() : QString();
        case QAccessible::Accelerator:
            return shortcutText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto *box = dynamic_cast<const CheckBox *>(control_)) {
            state.checkable = true;
            state.checked = box->isChecked();
        }
        if (const auto *button = dynamic_cast<const Button *>(control_)) {
            state.pressed = button->isDown();
            const Form *form = Form::of(widget());
            state.defaultButton = form && form->defaultButton() == button;
        }
        if (dynamic_cast<const SpinEdit *>(control_))
            state.editable = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface && hasValue())
            return static_cast<QAccessibleValueInterface *>(this);
        if (t == QAccessible::TextInterface && hasText())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (pressable()) {
            if (dynamic_cast<const Button *>(control_))
                names << pressAction();
            else if (dynamic_cast<const CheckBox *>(control_))
                names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    // A button's shortcut, as a toolkit's accelerator: "<mnemonic>;<full path>;<accelerator>".
    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        const auto *button = dynamic_cast<const Button *>(control_);
        if (button && !button->shortcut().isEmpty() && actionName == pressAction())
            return {QString(), QString(), acceleratorText(button->shortcut())};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

    // Pressing through the screen reader is a click, with the handler the mouse would run.
    // It runs once the screen reader has had its answer: a click that opens a modal window
    // would otherwise keep the answer back until that window is closed.
    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction() && actionName != toggleAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        auto *button = qobject_cast<QAbstractButton *>(widget());
        if (!button || !pressable())
            return;
        // A modal window may have opened before the click comes round.
        QMetaObject::invokeMethod(
            button,
            [button] {
                if (button->isEnabled() && !blockedByModal(button))
                    button->click();
            },
            Qt::QueuedConnection);
    }

    // A spin edit fills its field with its colour itself, without its widget's palette.
    QColor backgroundColor() const override
    {
        if (const auto *spin = dynamic_cast<const SpinEdit *>(control_))
            return spin->fieldColor();
        return QAccessibleWidget::backgroundColor();
    }

    // Value: a spin edit's number, and a readout's when it shows one.
    QVariant currentValue() const override
    {
        if (const auto *spin = dynamic_cast<const SpinEdit *>(control_))
            return spin->value();
        bool ok = false;
        const int shown = fullText().toInt(&ok);
        return ok ? QVariant(shown) : QVariant();
    }
    void setCurrentValue(const QVariant &value) override
    {
        if (auto *spin = dynamic_cast<SpinEdit *>(control_);
            spin && widget()->isEnabled() && !blockedByModal(widget()))
            spin->setValue(value.toInt());
    }
    QVariant maximumValue() const override
    {
        if (const auto *spin = dynamic_cast<const SpinEdit *>(control_))
            return spin->maxValue();
        return 255;
    }
    QVariant minimumValue() const override
    {
        if (const auto *spin = dynamic_cast<const SpinEdit *>(control_))
            return spin->minValue();
        return 0;
    }
    QVariant minimumStepSize() const override { return 1; }

    // A picture's text stands where the picture does, so that a review of the window places it.
    QRect characterRect(int offset) const override
    {
        if (isDescribedPicture() && offset >= 0 && offset < characterCount())
            return rect();
        return ReadOnlyText::characterRect(offset);
    }

    QString fullText() const override
    {
        if (const auto *spin = dynamic_cast<const SpinEdit *>(control_))
            return spin->text();
        if (const auto *label = dynamic_cast<const Label *>(control_))
            return label->caption();
        if (isDescribedPicture())
            return control_->accessibleName() + QStringLiteral(", ") +
                   control_->accessibleDescription();
        return {};
    }

private:
    QString shortcutText() const
    {
        const auto *button = dynamic_cast<const Button *>(control_);
        return button ? button->shortcut().toString(QKeySequence::NativeText) : QString();
    }

    // A hidden button is there for no one, not even through the screen reader.
    bool pressable() const
    {
        return widget()->isEnabled() && control_->isVisible() && !blockedByModal(widget());
    }

    static QAccessible::Role roleOf(const Control *control)
    {
        if (dynamic_cast<const Button *>(control))
            return QAccessible::Button;
        if (dynamic_cast<const CheckBox *>(control))
            return QAccessible::CheckBox;
        if (dynamic_cast<const SpinEdit *>(control))
            return QAccessible::SpinBox;
        if (dynamic_cast<const Label *>(control))
            return QAccessible::StaticText;
        if (dynamic_cast<const Image *>(control))
            return QAccessible::Graphic;
        if (dynamic_cast<const GroupBox *>(control))
            return QAccessible::Grouping;
        return QAccessible::Pane;
    }

    bool hasValue() const { return dynamic_cast<const SpinEdit *>(control_) || isReadout(); }
    bool hasText() const
    {
        return dynamic_cast<const SpinEdit *>(control_) || isReadout() || isDescribedPicture();
    }
    // A picture that says what it shows (a segment, lit or not) reads as its name and that, as
    // a text: a screen reader's review of the window reads texts as they are, and keeps names.
    bool isDescribedPicture() const
    {
        return dynamic_cast<const Image *>(control_) &&
               !control_->accessibleDescription().isEmpty();
    }
    // A label named apart from its caption reads out what the caption shows.
    bool isReadout() const
    {
        const auto *label = dynamic_cast<const Label *>(control_);
        return label && label->isNamedApart();
    }

    Control *control_;
};

// A top-level window: a frame, or a dialog for the windows with a dialog border, named by its
// caption and described by what its window says of itself.
class FormInterface : public QAccessibleWidget
{
public:
    FormInterface(QWidget *widget, Form *form)
        : QAccessibleWidget(widget, form->border() == BorderStyle::Dialog ? QAccessible::Dialog
                                                                          : QAccessible::Window),
          form_(form)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return form_->caption();
        case QAccessible::Description:
            return form_->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = form_->isModal();
        state.active = widget()->isActiveWindow();
        return state;
    }

private:
    Form *form_;
};

// Where a window's announcements are said: a widget that stays hidden and that a screen reader
// sees as a notification, shown to it (and it alone) whenever there is something to say. Orca
// speaks a notification as it appears, after what it is saying; a changed name or description
// reaches it from Qt 6.4 without its text, and is not spoken.
class Notice : public QWidget
{
public:
    explicit Notice(QWidget *window) : QWidget(window)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(0, 0);
        hide();
        later_.setSingleShot(true);
        QObject::connect(&later_, &QTimer::timeout, this, [this] { speakNow(); });
    }

    static Notice *of(const QWidget *widget, bool make)
    {
        QWidget *window = widget->window();
        for (QObject *child : window->children()) {
            if (auto *notice = dynamic_cast<Notice *>(child))
                return notice;
        }
        return make ? new Notice(window) : nullptr;
    }

    // The first announcement is said at once; one that follows within the second waits for
    // the end of it, and only the latest of those is said.
    void say(const QString &text)
    {
        pending_ = text;
        if (later_.isActive())
            return;
        const qint64 since = spoken_.isValid() ? spoken_.elapsed() : gapMilliseconds;
        if (since >= gapMilliseconds)
            speakNow();
        else
            later_.start(int(gapMilliseconds - since));
    }

    QString text() const { return text_; }
    QString lastText() const { return pending_.isNull() ? text_ : pending_; }

private:
    static constexpr qint64 gapMilliseconds = 1000;

    void speakNow()
    {
        text_ = pending_;
        pending_.clear();
        spoken_.start();
        // The new name first, so that a screen reader that keeps names asks again.
        QAccessibleEvent named(this, QAccessible::NameChanged);
        raiseEvent(&named);
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        raiseEvent(&shown);
    }

    QString text_;
    QString pending_;
    QElapsedTimer spoken_;
    QTimer later_;
};

class NoticeInterface : public QAccessibleWidget
{
public:
    explicit NoticeInterface(Notice *notice)
        : QAccessibleWidget(notice, QAccessible::Notification), notice_(notice)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? notice_->text() : QString();
    }

private:
    Notice *notice_;
};

Form *describedForm(const QObject *object)
{
    Form *form = object && object->isWidgetType() ? formOf(object) : nullptr;
    return form && form->qtWidget() == object ? form : nullptr;
}

Control *describedControl(const QObject *object)
{
    Control *control = object && object->isWidgetType() ? controlOf(object) : nullptr;
    // Qt's own text box and radio buttons say all there is, with the names set on them.
    if (!control || control->qtWidget() != object || dynamic_cast<Memo *>(control) ||
        dynamic_cast<RadioGroup *>(control))
        return nullptr;
    return control;
}

QAccessibleInterface *interfaceFor(const QString &, QObject *object)
{
    if (auto *notice = dynamic_cast<Notice *>(object))
        return new NoticeInterface(notice);
    if (Form *form = describedForm(object))
        return new FormInterface(static_cast<QWidget *>(object), form);
    if (Control *control = describedControl(object))
        return new ControlInterface(static_cast<QWidget *>(object), control);
    return nullptr;
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    (void)installed;
}

void adopt(QWidget *widget)
{
    if (!listening())
        return;
    if (!describedForm(widget) && !describedControl(widget))
        return;
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(widget);
    if (described && !dynamic_cast<ControlInterface *>(described) &&
        !dynamic_cast<FormInterface *>(described))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
}

void nameChanged(QWidget *widget)
{
    if (!widget || !listening())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    raiseEvent(&event);
}

namespace {

// Descriptions that a running cycle changes at every step (the current field, the lit
// segments) are read when asked for; a screen reader that keeps them is told of the changes
// at most once a second, each changed widget once, so that a fast cycle cannot flood it.
class DescriptionChanges
{
public:
    static DescriptionChanges &instance()
    {
        static DescriptionChanges changes;
        return changes;
    }

    void add(QWidget *widget)
    {
        if (!changed_.contains(widget))
            changed_.append(widget);
        if (flush_.isActive())
            return;
        const qint64 since = told_.isValid() ? told_.elapsed() : gapMilliseconds;
        // Once the handler that made the change has run, to tell of all its changes together.
        flush_.start(int(std::max<qint64>(0, gapMilliseconds - since)));
    }

private:
    static constexpr qint64 gapMilliseconds = 1000;

    DescriptionChanges()
    {
        flush_.setSingleShot(true);
        QObject::connect(&flush_, &QTimer::timeout, [this] { tell(); });
    }

    void tell()
    {
        told_.start();
        const QList<QPointer<QWidget>> changed = std::exchange(changed_, {});
        for (const QPointer<QWidget> &widget : changed) {
            if (!widget)
                continue;
            QAccessibleEvent event(widget.data(), QAccessible::DescriptionChanged);
            raiseEvent(&event);
        }
    }

    QList<QPointer<QWidget>> changed_;
    QElapsedTimer told_;
    QTimer flush_;
};

} // namespace

void descriptionChanged(QWidget *widget)
{
    if (!widget || !listening())
        return;
    // Qt's own interfaces (text boxes, radio buttons) read the description from the widget.
    if (!describedForm(widget) && !describedControl(widget)) {
        if (const Control *control = controlOf(widget))
            widget->setAccessibleDescription(control->accessibleDescription());
        return;
    }
    DescriptionChanges::instance().add(widget);
}

void valueChanged(QWidget *widget, int value)
{
    if (!widget || !listening())
        return;
    QAccessibleValueChangeEvent event(widget, value);
    raiseEvent(&event);
}

void textChanged(QWidget *widget, const QString &before, const QString &after)
{
    if (!widget || !listening() || before == after)
        return;
    QAccessibleTextUpdateEvent event(widget, 0, before, after);
    raiseEvent(&event);
}

void setListening(bool listening)
{
    forcedListening = listening;
}

void watchEvents(std::function<void(const QAccessibleEvent &)> watcher)
{
    eventWatcher = std::move(watcher);
}

void announce(QWidget *widget, const QString &text)
{
    if (!widget || !listening())
        return;
    Notice::of(widget, true)->say(text);
}

QString lastAnnouncement(const QWidget *widget)
{
    const Notice *notice = widget ? Notice::of(widget, false) : nullptr;
    return notice ? notice->lastText() : QString();
}

} // namespace tk::accessibility
