// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Label.h"

#include "toolkit/Accessibility.h"
#include "toolkit/CopiedLook.h"

#include <QLabel>
#include <QPicture>

namespace tk {

namespace {

// Everything a label's drawing depends on: its caption and how it is placed in its box.
struct LabelLook
{
    WidgetLook widget;
    QString text;
    Qt::Alignment alignment;
    bool wordWrap = false;
    int indent = 0;
    int margin = 0;
    QMargins contents;
    bool accessKey = false;
    bool operator==(const LabelLook &) const = default;
};

// Drawn once for each caption it shows again, and copied afterwards: a readout changed at every
// click otherwise has the style lay its text out at every paint. A readout shows one value after
// another, so the last sixteen are kept (ticking and unticking a few boxes goes back to them).
class LabelWidget : public CopiedLook<QLabel, LabelLook, 16>
{
public:
    LabelWidget() = default;

protected:
    // Only a plain caption: a frame may follow the focus or the mouse, and a picture, rich or
    // selectable text are drawn otherwise.
    std::optional<LabelLook> lookKey() const override
    {
        if (textFormat() != Qt::PlainText || frameShape() != QFrame::NoFrame ||
            (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) ||
            !pixmap().isNull() || !picture().isNull() || movie())
            return std::nullopt;
        return LabelLook{WidgetLook::of(*this),
                         text(),
                         alignment(),
                         wordWrap(),
                         indent(),
                         margin(),
                         contentsMargins(),
                         buddy() != nullptr};
    }
};

} // namespace

// A label is made when its window is first shown; until then it keeps its caption.
Label::Label(Container &parent, const QString &caption)
    : Control(parent,
              [this] {
                  auto *label = new LabelWidget;
                  label->setAlignment(alignment_);
                  label->setTextFormat(Qt::PlainText);
                  label->setWordWrap(false);
                  return label;
              }),
      caption_(caption)
{
    // Captioned once the control owns the widget (see CheckBox).
    whenRealised([this] { label()->setText(caption_); });
}

QLabel *Label::label() const
{
    return static_cast<QLabel *>(qtWidget());
}

void Label::setCaption(const QString &caption)
{
    const QString before = caption_;
    caption_ = caption;
    if (!label())
        return;
    label()->setText(caption);
    if (!isNamedApart() || before == caption)
        return;
    accessibility::textChanged(qtWidget(), before, caption);
    bool number = false;
    const int value = caption.toInt(&number);
    if (number)
        accessibility::valueChanged(qtWidget(), value);
    if (announced_)
        accessibility::announce(qtWidget(), accessibleName() + QStringLiteral(" : ") + caption);
}

QString Label::caption() const
{
    return caption_;
}

void Label::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    if (label())
        label()->setAlignment(alignment);
}

void Label::fitToCaption()
{
    // Fitting measures the caption in its font.
    whenRealised([this] {
        const QRect box = bounds();
        label()->adjustSize();
        setBounds(box.left(), box.top(), label()->width(), label()->height());
    });
}

} // namespace tk
