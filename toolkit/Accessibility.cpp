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
#include <QWidget>

namespace tk::accessibility {

namespace {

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
            const Form *form = Form::of(widget());
            const QString announced = form ? form->announcementFor(widget()) : QString();
            if (!announced.isEmpty())
                description = description.isEmpty()
                                  ? announced
                                  : description + QStringLiteral(", ") + announced;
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

    // A button's own shortcut, which its caption does not show.
    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == pressAction() && !shortcutText().isEmpty())
            return {shortcutText()};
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

    QString fullText() const override
    {
        if (const auto *spin = dynamic_cast<const SpinEdit *>(control_))
            return spin->text();
        if (const auto *label = dynamic_cast<const Label *>(control_))
            return label->caption();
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
    bool hasText() const { return dynamic_cast<const SpinEdit *>(control_) || isReadout(); }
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
    if (!QAccessible::isActive())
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
    if (!widget || !QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void descriptionChanged(QWidget *widget)
{
    if (!widget || !QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void valueChanged(QWidget *widget, int value)
{
    if (!widget || !QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
}

void textChanged(QWidget *widget, const QString &before, const QString &after)
{
    if (!widget || !QAccessible::isActive() || before == after)
        return;
    QAccessibleTextUpdateEvent event(widget, 0, before, after);
    QAccessible::updateAccessibility(&event);
}

} // namespace tk::accessibility
