#include "toolkit/CheckBox.h"

#include "toolkit/Application.h"

#include <QCheckBox>

namespace tk {

namespace {

// The whole control answers the mouse, not only the box and the text's own width: a click
// anywhere in its bounds counts as a click on its caption.
class CheckBoxWidget : public QCheckBox
{
public:
    explicit CheckBoxWidget(const QString &caption) : QCheckBox(caption) {}

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

QCheckBox *box(QWidget *widget)
{
    return static_cast<QCheckBox *>(widget);
}

} // namespace

CheckBox::CheckBox(Container &parent, const QString &caption)
    : Control(parent, new CheckBoxWidget(caption))
{
    box(qtWidget())->setTristate(false);
    QObject::connect(box(qtWidget()), &QCheckBox::clicked, qtWidget(),
                     [this] { Application::instance().dispatch(onClick); });
}

bool CheckBox::isChecked() const
{
    return box(qtWidget())->isChecked();
}

void CheckBox::setChecked(bool checked)
{
    box(qtWidget())->setChecked(checked);
}

QString CheckBox::caption() const
{
    return box(qtWidget())->text();
}

} // namespace tk
