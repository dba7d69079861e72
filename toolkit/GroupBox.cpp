#include "toolkit/GroupBox.h"

#include <QGroupBox>

namespace tk {

GroupBox::GroupBox(Container &parent, const QString &caption)
    : Control(parent, new QGroupBox(caption))
{
}

GroupBox::~GroupBox()
{
    destroyControls();
}

QString GroupBox::caption() const
{
    return static_cast<QGroupBox *>(widget())->title();
}

} // namespace tk
