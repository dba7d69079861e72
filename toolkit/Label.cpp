#include "toolkit/Label.h"

#include "toolkit/Accessibility.h"
#include "toolkit/Form.h"

#include <QLabel>

namespace tk {

Label::Label(Container &parent, const QString &caption) : Control(parent, new QLabel)
{
    // Captioned once the control owns the widget (see CheckBox).
    label()->setText(caption);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label()->setTextFormat(Qt::PlainText);
    label()->setWordWrap(false);
}

QLabel *Label::label() const
{
    return static_cast<QLabel *>(qtWidget());
}

void Label::setCaption(const QString &caption)
{
    const QString before = label()->text();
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
    return label()->text();
}

void Label::setAlignment(Qt::Alignment alignment)
{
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
