// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/GroupBox.h"

#include "toolkit/CopiedLook.h"

#include <QGroupBox>
#include <QStyleOptionGroupBox>

namespace tk {

namespace {

// Everything a group box's drawing depends on: its caption, frame and state as the box
// describes them to the style.
struct GroupBoxLook
{
    WidgetLook widget;
    QStyle::State state;
    QString text;
    Qt::Alignment textAlignment;
    QColor textColor;
    int lineWidth = 0;
    int midLineWidth = 0;
    int features = 0;
    int subControls = 0;
    int activeSubControls = 0;
    bool operator==(const GroupBoxLook &) const = default;
};

// The frame and caption are drawn once and copied afterwards: a control inside that repaints
// (a check box ticked) would otherwise have the style lay out and draw the whole group box
// again behind it.
class GroupBoxWidget : public CopiedLook<QGroupBox, GroupBoxLook, 1>
{
public:
    GroupBoxWidget() = default;

protected:
    std::optional<GroupBoxLook> lookKey() const override
    {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        return GroupBoxLook{
            WidgetLook::of(*this),        option.state,         option.text,
            option.textAlignment,         option.textColor,     option.lineWidth,
            option.midLineWidth,          int(option.features), int(option.subControls),
            int(option.activeSubControls)};
    }
};

} // namespace

GroupBox::GroupBox(Container &parent, const QString &caption)
    : Control(parent, [] { return new GroupBoxWidget; }), caption_(caption)
{
    // Captioned once the control owns the widget (see CheckBox), and once realised: a group
    // box measures its caption as soon as it has one.
    whenRealised([this] { static_cast<QGroupBox *>(qtWidget())->setTitle(caption_); });
}

GroupBox::~GroupBox()
{
    destroyControls();
}

QString GroupBox::caption() const
{
    return caption_;
}

} // namespace tk
