#include "toolkit/Label.h"

#include "toolkit/Accessibility.h"
#include "toolkit/Form.h"

#include <QLabel>

namespace tk {

// A label is made when its window is first shown; until then it keeps its caption.
Label::Label(Container &parent, const QString &caption)
    : Control(parent,
              [this] {
                  auto *label = new QLabel;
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
    if (Form *form = Form::of(qtWidget()); form && announced_)
        form->announce(accessibleName() + QStringLiteral(" : ") + caption);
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
