#include "toolkit/CheckBox.h"

#include "toolkit/Application.h"

#include <QCheckBox>

namespace tk {

CheckBox::CheckBox(Container &parent, const QString &caption)
    : Control(parent, new QCheckBox(caption))
{
    auto *box = static_cast<QCheckBox *>(widget());
    box->setTristate(false);
    QObject::connect(box, &QCheckBox::clicked, box,
                     [this] { Application::instance().dispatch(onClick); });
}

bool CheckBox::isChecked() const
{
    return static_cast<QCheckBox *>(widget())->isChecked();
}

void CheckBox::setChecked(bool checked)
{
    static_cast<QCheckBox *>(widget())->setChecked(checked);
}

QString CheckBox::caption() const
{
    return static_cast<QCheckBox *>(widget())->text();
}

} // namespace tk
