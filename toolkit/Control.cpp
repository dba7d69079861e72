#include "toolkit/Control.h"

#include <QPalette>

namespace tk {

Container::~Container() = default;

void Container::destroyControls()
{
    while (!owned_.empty())
        owned_.pop_back();
}

Control::Control(Container &parent, QWidget *widget) : widget_(widget), parentWidget_(parent.host())
{
    widget_->setParent(parentWidget_);
    widget_->show();
}

Control::~Control()
{
    delete widget_.data();
}

void Control::setBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
}

QRect Control::bounds() const
{
    return widget_->geometry();
}

void Control::setVisible(bool visible)
{
    widget_->setVisible(visible);
}

bool Control::isVisible() const
{
    return !widget_->isHidden();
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
    widget_->setFont(font);
}

QFont Control::font() const
{
    return widget_->font();
}

void Control::setColor(const QColor &background)
{
    QPalette palette = widget_->palette();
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

} // namespace tk
