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
    CheckBoxWidget() = default;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

QCheckBox *box(QWidget *widget)
{
    return static_cast<QCheckBox *>(widget);
}

} // namespace

CheckBox::CheckBox(Container &parent, const QString &caption) : Control(parent, new CheckBoxWidget)
{
    // Captioned once the control owns the widget: Qt describes a widget to the screen reader
    // from its first caption on, and that description must be the toolkit's.
    box(qtWidget())->setText(caption);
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
