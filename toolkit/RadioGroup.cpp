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

// A radio group is made when its window is first shown; until then it keeps its items and
// the selected one.
RadioGroup::RadioGroup(Container &parent, const QString &caption, const QStringList &items)
    : Control(parent, [this] { return makeFrame(); }), caption_(caption), items_(items)
{
    // The frame measures its caption, and the items are laid out under it, once realised.
    whenRealised([this] {
        static_cast<QGroupBox *>(qtWidget())->setTitle(caption_);
        layOutItems();
    });
}

QWidget *RadioGroup::makeFrame()
{
    auto *frame = new RadioFrame;
    group_ = new QButtonGroup(frame);
    for (int index = 0; index < items_.size(); ++index) {
        auto *button = new QRadioButton(items_[index], frame);
        group_->addButton(button, index);
        buttons_.push_back(button);
    }
    frame->onResize = [this] {
        if (isRealised())
            layOutItems();
    };
    // What a screen reader calls it, set before its title is.
    frame->setAccessibleName(caption_);
    // The frame takes the focus through its selected item, as the Tab key reaches it.
    QObject::connect(group_, &QButtonGroup::idToggled, frame, [this, frame](int, bool checked) {
        if (checked)
            frame->setFocusProxy(group_->checkedButton());
    });
    if (kept_ >= 0)
        buttons_[std::size_t(kept_)]->setChecked(true);
    return frame;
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
    return group_ ? group_->checkedId() : kept_;
}

void RadioGroup::setItemIndex(int index)
{
    if (!group_) {
        kept_ = index >= 0 && index < items_.size() ? index : -1;
        return;
    }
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
    return items_;
}

QRadioButton *RadioGroup::itemButton(int index) const
{
    // Handed out as it is shown.
    widget();
    return buttons_.at(index);
}

} // namespace tk
