#include "toolkit/Label.h"

#include <QLabel>

namespace tk {

Label::Label(Container &parent, const QString &caption) : Control(parent, new QLabel(caption))
{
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
    label()->setText(caption);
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
