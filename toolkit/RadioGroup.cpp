#include "toolkit/RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QRadioButton>

namespace tk {

namespace {

// Keeps the items spread over the frame whenever it is resized.
class RadioFrame : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QGroupBox::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

} // namespace

RadioGroup::RadioGroup(Container &parent, const QString &caption, const QStringList &items)
    : Control(parent, new RadioFrame(caption)), group_(new QButtonGroup(widget()))
{
    for (int index = 0; index < items.size(); ++index) {
        auto *button = new QRadioButton(items[index], widget());
        group_->addButton(button, index);
        buttons_.push_back(button);
    }
    static_cast<RadioFrame *>(widget())->onResize = [this] { layOutItems(); };
    // The frame takes the focus through its selected item, as the Tab key reaches it.
    QObject::connect(group_, &QButtonGroup::idToggled, widget(), [this](int, bool checked) {
        if (checked)
            widget()->setFocusProxy(group_->checkedButton());
    });
}

void RadioGroup::layOutItems()
{
    if (buttons_.empty())
        return;
    const int top = widget()->fontMetrics().height();
    const int rowHeight = (widget()->height() - top - 4) / int(buttons_.size());
    for (std::size_t row = 0; row < buttons_.size(); ++row)
        buttons_[row]->setGeometry(8, top + int(row) * rowHeight, widget()->width() - 16,
                                   rowHeight);
}

int RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < int(buttons_.size())) {
        buttons_[index]->setChecked(true);
        return;
    }
    if (QAbstractButton *checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (const QRadioButton *button : buttons_)
        texts << button->text();
    return texts;
}

QRadioButton *RadioGroup::itemButton(int index) const
{
    return buttons_.at(index);
}

} // namespace tk
