// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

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
    : Control(parent, new RadioFrame), caption_(caption), group_(new QButtonGroup(qtWidget()))
{
    for (int index = 0; index < items.size(); ++index) {
        auto *button = new QRadioButton(items[index], qtWidget());
        group_->addButton(button, index);
        buttons_.push_back(button);
    }
    // The frame measures its caption, and the items are laid out under it, once realised.
    static_cast<RadioFrame *>(qtWidget())->onResize = [this] {
        if (isRealised())
            layOutItems();
    };
    // Until then the screen reader has its name from the caption kept here.
    qtWidget()->setAccessibleName(caption_);
    whenRealised([this] {
        static_cast<QGroupBox *>(qtWidget())->setTitle(caption_);
        layOutItems();
    });
    // The frame takes the focus through its selected item, as the Tab key reaches it.
    QObject::connect(group_, &QButtonGroup::idToggled, qtWidget(), [this](int, bool checked) {
        if (checked)
            qtWidget()->setFocusProxy(group_->checkedButton());
    });
}

void RadioGroup::layOutItems()
{
    if (buttons_.empty())
        return;
    const int top = qtWidget()->fontMetrics().height();
    const int rowHeight = (qtWidget()->height() - top - 4) / int(buttons_.size());
    for (std::size_t row = 0; row < buttons_.size(); ++row)
        buttons_[row]->setGeometry(8, top + int(row) * rowHeight, qtWidget()->width() - 16,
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
    // Handed out as it is shown.
    widget();
    return buttons_.at(index);
}

} // namespace tk
