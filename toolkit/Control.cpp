#include "toolkit/Control.h"

#include "toolkit/Accessibility.h"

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

} // namespace

Container::~Container() = default;

void Container::destroyControls()
{
    while (!owned_.empty())
        owned_.pop_back();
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

Control::Control(Container &parent, QWidget *widget)
    : widget_(widget), parentWidget_(parent.parentForControls()), container_(parent)
{
    accessibility::install();
    widget_->setProperty("tk.control", QVariant::fromValue<void *>(this));
    accessibility::adopt(widget_);
    widget_->setParent(parentWidget_);
    if (parent.controlsRealised())
        realise();
}

QWidget *Control::widget() const
{
    // Realising changes nothing that can be read back, only what Qt has worked out.
    const_cast<Control *>(this)->realise();
    return widget_;
}

void Control::realise()
{
    if (realised_)
        return;
    realised_ = true;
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

Control::~Control()
{
    delete widget_.data();
}

void Control::setBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
    // A docked control keeps its new height or width but not its place.
    if (DockedChildren *docked = DockedChildren::find(parentWidget_))
        docked->arrange();
}

void Control::setAlign(Align align)
{
    DockedChildren::of(parentWidget_)->dock(widget_, align);
}

QRect Control::bounds() const
{
    return widget_->geometry();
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
    widget_->setEnabled(enabled);
}

bool Control::isEnabled() const
{
    return !widget_->testAttribute(Qt::WA_Disabled);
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
    // The colour the control already has is no change: a new palette would have it laid out
    // and drawn again for nothing.
    QPalette palette = widget_->palette();
    if (widget_->autoFillBackground() && palette.color(QPalette::Window) == background &&
        palette.color(QPalette::Base) == background &&
        palette.color(QPalette::Button) == background)
        return;
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Button, background);
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
}

QColor Control::color() const
{
    return widget_->palette().color(QPalette::Window);
}

void Control::setTextColor(const QColor &text)
{
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    widget_->setPalette(palette);
}

void Control::setHint(const QString &hint)
{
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
    widget_->setAccessibleDescription(description);
}

void Control::shownNameChanged()
{
    if (!namedApart_)
        accessibility::nameChanged(widget_);
}

} // namespace tk
