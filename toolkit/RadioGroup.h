// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Control.h"

#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace tk {

// A captioned frame of exclusive choices, stacked one a row over its height.
class RadioGroup : public Control
{
public:
    RadioGroup(Container &parent, const QString &caption, const QStringList &items);

    // The selected item, 0 for the first, -1 for none.
    int itemIndex() const;
    void setItemIndex(int index);
    QStringList items() const;
    QRadioButton *itemButton(int index) const;

private:
    QWidget *makeFrame();
    void layOutItems();

    QString caption_;
    QStringList items_;
    // The selected item until the frame is made; the frame's buttons say it afterwards.
    int kept_ = -1;
    QButtonGroup *group_ = nullptr;
    std::vector<QRadioButton *> buttons_;
};

} // namespace tk
