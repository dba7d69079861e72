// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/CheckBox.h"

#include "toolkit/Application.h"
#include "toolkit/CopiedLook.h"

#include <QCheckBox>
#include <QStyleOptionButton>

namespace tk {

namespace {

// Everything a check box's drawing depends on: its state (ticked, enabled, focused, under the
// mouse, pressed, its window active) as the box describes it to the style, and its caption.
struct CheckBoxLook
{
    WidgetLook widget;
    QStyle::State state;
    QString text;
    qint64 icon = 0;
    QSize iconSize;
    bool operator==(const CheckBoxLook &) const = default;
};

// The whole control answers the mouse, not only the box and the text's own width: a click
// anywhere in its bounds counts as a click on its caption. Drawn once for each look (a ticked
// box otherwise has the style lay its caption out again at every paint).
class CheckBoxWidget : public CopiedLook<QCheckBox, CheckBoxLook, 4>
{
public:
    CheckBoxWidget() = default;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

    std::optional<CheckBoxLook> lookKey() const override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        return CheckBoxLook{WidgetLook::of(*this), option.state, option.text,
                            option.icon.cacheKey(), option.iconSize};
    }
};

QCheckBox *box(QWidget *widget)
{
    return static_cast<QCheckBox *>(widget);
}

} // namespace

// A check box is made when its window is first shown; until then it keeps its caption and
// state.
CheckBox::CheckBox(Container &parent, const QString &caption)
    : Control(parent,
              [this] {
                  auto *made = new CheckBoxWidget;
                  made->setTristate(false);
                  QObject::connect(made, &QCheckBox::clicked, made,
                                   [this] { Application::instance().dispatch(onClick); });
                  return made;
              }),
      caption_(caption)
{
    // Captioned once the control owns the widget: Qt describes a widget to the screen reader
    // from its first caption on, and that description must be the toolkit's.
    whenRealised([this] {
        box(qtWidget())->setText(caption_);
        box(qtWidget())->setChecked(checked_);
    });
}

bool CheckBox::isChecked() const
{
    return qtWidget() ? box(qtWidget())->isChecked() : checked_;
}

void CheckBox::setChecked(bool checked)
{
    checked_ = checked;
    if (qtWidget())
        box(qtWidget())->setChecked(checked);
}

QString CheckBox::caption() const
{
    return caption_;
}

} // namespace tk
