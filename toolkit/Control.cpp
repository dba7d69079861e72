// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Control.h"

#include "toolkit/Accessibility.h"
#include "toolkit/Form.h"
#include "toolkit/RecentCache.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace tk {

namespace {

// Keeps the docked controls of one parent in place: it lays them out again whenever the
// parent changes size or one of them is shown or hidden (hidden controls take no room).
class DockedChildren : public QObject
{
public:
    static DockedChildren *of(QWidget *parent)
    {
        auto *docked = static_cast<DockedChildren *>(parent->property(key).value<void *>());
        if (!docked) {
            docked = new DockedChildren(parent);
            parent->setProperty(key, QVariant::fromValue<void *>(docked));
        }
        return docked;
    }
    static DockedChildren *find(const QWidget *parent)
    {
        return parent ? static_cast<DockedChildren *>(parent->property(key).value<void *>())
                      : nullptr;
    }

    void dock(QWidget *child, Align align)
    {
        std::erase_if(docked_, [child](const Entry &entry) { return entry.widget == child; });
        if (align != Align::None) {
            docked_.push_back({child, align});
            child->installEventFilter(this);
        }
        arrange();
    }

    // Edges first, in the designer's order, each in the order the controls were docked.
    void arrange()
    {
        QRect rest = parent_->rect();
        for (const Align pass :
             {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client})
            for (const Entry &entry : docked_)
                if (entry.widget && !entry.widget->isHidden() && entry.align == pass)
                    entry.widget->setGeometry(takeFrom(rest, pass, entry.widget->size()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((watched == parent_ && type == QEvent::Resize) || type == QEvent::ShowToParent ||
            type == QEvent::HideToParent)
            arrange();
        return false;
    }

private:
    static constexpr const char *key = "tk.docked";

    struct Entry
    {
        QPointer<QWidget> widget;
        Align align;
    };

    explicit DockedChildren(QWidget *parent) : QObject(parent), parent_(parent)
    {
        parent->installEventFilter(this);
    }

    static QRect takeFrom(QRect &rest, Align align, QSize size)
    {
        const int height = std::clamp(size.height(), 0, std::max(0, rest.height()));
        const int width = std::clamp(size.width(), 0, std::max(0, rest.width()));
        QRect taken = rest;
        switch (align) {
        case Align::Top:
            taken.setHeight(height);
            rest.setTop(rest.top() + height);
            break;
        case Align::Bottom:
            taken.setTop(rest.bottom() + 1 - height);
            rest.setBottom(rest.bottom() - height);
            break;
        case Align::Left:
            taken.setWidth(width);
            rest.setLeft(rest.left() + width);
            break;
        case Align::Right:
            taken.setLeft(rest.right() + 1 - width);
            rest.setRight(rest.right() - width);
            break;
        case Align::Client:
        case Align::None:
            break;
        }
        return taken;
    }

    QWidget *parent_;
    std::vector<Entry> docked_;
};

// The colours a control gives its widget's palette.
struct Recolouring
{
    std::optional<QColor> text;
    std::optional<QColor> background;
    bool operator==(const Recolouring &) const = default;
};

// A palette that sets a control's colours and nothing else: every other role comes from the
// widget's parent and the application whichever widget it is given to. A control recoloured
// in turn with a few colours (the fields of a running cycle) is given one of these, made once,
// instead of a copy of its own palette changed role by role.
const QPalette &paletteSetting(const Recolouring &colours)
{
    static RecentCache<Recolouring, QPalette, 16> made;
    return made.get(colours, [&] {
        QPalette palette;
        palette.setResolveMask(0);
        if (colours.text) {
            palette.setColor(QPalette::WindowText, *colours.text);
            palette.setColor(QPalette::Text, *colours.text);
            palette.setColor(QPalette::ButtonText, *colours.text);
        }
        if (colours.background) {
            palette.setColor(QPalette::Window, *colours.background);
            palette.setColor(QPalette::Base, *colours.background);
            palette.setColor(QPalette::Button, *colours.background);
        }
        return palette;
    });
}

} // namespace

Container::~Container() = default;

void Container::destroyControls()
{
    while (!owned_.empty())
        owned_.pop_back();
}

void Container::realiseLast()
{
    owned_.back()->realise();
}

void Container::realiseControls()
{
    if (realised_)
        return;
    realised_ = true;
    // A control's realisation may add controls; those are realised as they are made.
    for (std::size_t k = 0; k < owned_.size(); ++k)
        owned_[k]->realise();
}

Control::Control(Container &parent, std::function<QWidget *()> recipe)
    : recipe_(std::move(recipe)), container_(parent)
{
}

void Control::adopt(QWidget *widget)
{
    widget_ = widget;
    accessibility::install();
    widget_->setProperty("tk.control", QVariant::fromValue<void *>(this));
    accessibility::adopt(widget_);
}

Control::~Control()
{
    delete widget_.data();
}

QWidget *Control::widget() const
{
    // The whole window is realised, so that its controls' widgets stay in the order the
    // controls were made, the order they are stacked in and Tab goes through. Realising changes
    // nothing that can be read back, only what Qt has worked out.
    if (!realised_) {
        Container *outermost = &container_;
        while (auto *inner = dynamic_cast<Control *>(outermost))
            outermost = &inner->container_;
        if (auto *form = dynamic_cast<Form *>(outermost))
            form->realise();
        else
            outermost->realiseControls();
        const_cast<Control *>(this)->realise();
    }
    return widget_;
}

void Control::realise()
{
    if (realised_)
        return;
    realised_ = true;
    adopt(recipe_());
    recipe_ = nullptr;
    // A widget goes into its window as it is realised, so that the window's controls come in
    // the order they were made: that order is the one the Tab key follows. A container's own
    // widget is made before those of the controls it holds, so it is looked up only now.
    parentWidget_ = container_.parentForControls();
    widget_->setParent(parentWidget_);
    // The widget takes what the control kept for it.
    if (bounds_)
        setBounds(bounds_->left(), bounds_->top(), bounds_->width(), bounds_->height());
    widget_->setEnabled(enabled_);
    if (background_ || text_)
        applyPalette();
    if (!hint_.isEmpty())
        widget_->setToolTip(hint_);
    if (namedApart_)
        widget_->setAccessibleName(accessibleName_);
    if (!accessibleDescription_.isEmpty())
        widget_->setAccessibleDescription(accessibleDescription_);
    if (align_ != Align::None)
        setAlign(align_);
    if (font_)
        widget_->setFont(*font_);
    // Shown after its bounds are set: a widget shown before it has a size sizes itself to its
    // contents, which measures them.
    widget_->setVisible(visible_);
    for (std::size_t k = 0; k < waiting_.size(); ++k)
        waiting_[k]();
    waiting_.clear();
    if (auto *container = dynamic_cast<Container *>(this))
        container->realiseControls();
}

void Control::whenRealised(std::function<void()> step)
{
    if (realised_)
        step();
    else
        waiting_.push_back(std::move(step));
}

void Control::setBounds(int left, int top, int width, int height)
{
    bounds_ = QRect(left, top, width, height);
    if (!widget_)
        return;
    widget_->setGeometry(*bounds_);
    // A docked control keeps its new height or width but not its place.
    if (DockedChildren *docked = DockedChildren::find(parentWidget_))
        docked->arrange();
}

void Control::setAlign(Align align)
{
    align_ = align;
    if (widget_)
        DockedChildren::of(parentWidget_)->dock(widget_, align);
}

QRect Control::bounds() const
{
    return widget_ ? widget_->geometry() : bounds_.value_or(QRect());
}

void Control::setVisible(bool visible)
{
    visible_ = visible;
    if (realised_)
        widget_->setVisible(visible);
}

bool Control::isVisible() const
{
    return visible_;
}

void Control::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (widget_)
        widget_->setEnabled(enabled);
}

bool Control::isEnabled() const
{
    return widget_ ? !widget_->testAttribute(Qt::WA_Disabled) : enabled_;
}

void Control::setFont(const QFont &font)
{
    font_ = font;
    if (realised_)
        widget_->setFont(font);
}

QFont Control::font() const
{
    if (realised_)
        return widget_->font();
    const QFont inherited = container_.inheritedFont();
    return font_ ? font_->resolve(inherited) : inherited;
}

void Control::setColor(const QColor &background)
{
    if (ownBackground_) {
        // The same colour again is no change.
        if (background_ == background)
            return;
        background_ = background;
        if (widget_)
            backgroundChanged();
        return;
    }
    background_ = background;
    if (widget_)
        applyPalette();
}

QColor Control::color() const
{
    if (ownBackground_ && background_)
        return *background_;
    if (widget_)
        return widget_->palette().color(QPalette::Window);
    return background_.value_or(QApplication::palette().color(QPalette::Window));
}

void Control::setTextColor(const QColor &text)
{
    text_ = text;
    if (widget_)
        applyPalette();
}

void Control::applyPalette()
{
    // The colours the control already has are no change: a window that sets the same colours
    // again at every timer tick would otherwise have its controls laid out and drawn again for
    // nothing. A background the widget fills itself is none of its palette's business.
    const std::optional<QColor> background = ownBackground_ ? std::nullopt : background_;
    const QPalette &current = widget_->palette();
    const auto has = [&current](std::initializer_list<QPalette::ColorRole> roles,
                                const QColor &colour) {
        return std::all_of(roles.begin(), roles.end(),
                           [&](QPalette::ColorRole role) { return current.color(role) == colour; });
    };
    const bool sameText =
        !text_ || has({QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, *text_);
    const bool sameBackground =
        !background || (widget_->autoFillBackground() &&
                        has({QPalette::Window, QPalette::Base, QPalette::Button}, *background));
    if (sameText && sameBackground)
        return;
    // The widget's own palette sets no other role (nothing else set one on it): the palette
    // made for these colours gives the same result.
    const QPalette &setting = paletteSetting({text_, background});
    if (!(current.resolveMask() & ~setting.resolveMask())) {
        widget_->setPalette(setting);
        if (background)
            widget_->setAutoFillBackground(true);
        return;
    }
    QPalette palette = current;
    if (text_) {
        palette.setColor(QPalette::WindowText, *text_);
        palette.setColor(QPalette::Text, *text_);
        palette.setColor(QPalette::ButtonText, *text_);
    }
    if (background) {
        palette.setColor(QPalette::Window, *background);
        palette.setColor(QPalette::Base, *background);
        palette.setColor(QPalette::Button, *background);
    }
    widget_->setPalette(palette);
    if (background)
        widget_->setAutoFillBackground(true);
}

void Control::setHint(const QString &hint)
{
    hint_ = hint;
    if (widget_)
        widget_->setToolTip(hint);
}

void Control::setAccessibleName(const QString &name)
{
    if (namedApart_ && accessibleName_ == name)
        return;
    accessibleName_ = name;
    namedApart_ = true;
    // Qt's own interfaces (text boxes, radio buttons) read the name from the widget, which
    // tells the screen reader of the change.
    if (widget_)
        widget_->setAccessibleName(name);
}

QString Control::accessibleName() const
{
    return namedApart_ ? accessibleName_ : shownName();
}

void Control::setAccessibleDescription(const QString &description)
{
    if (accessibleDescription_ == description)
        return;
    accessibleDescription_ = description;
    // The control's interface reads its description from here; a screen reader is told of the
    // change while one listens.
    if (widget_)
        accessibility::descriptionChanged(widget_);
}

void Control::shownNameChanged()
{
    if (!namedApart_ && widget_)
        accessibility::nameChanged(widget_);
}

} // namespace tk
