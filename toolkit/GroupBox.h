// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Control.h"

namespace tk {

// A captioned frame that holds other controls; their bounds are relative to it.
class GroupBox : public Control, public Container
{
public:
    GroupBox(Container &parent, const QString &caption);
    ~GroupBox() override;
    // The same widget as a control and as the container of its own controls.
    QWidget *widget() const override { return Control::widget(); }
    QWidget *parentForControls() const override { return qtWidget(); }
    QFont inheritedFont() const override { return font(); }

    QString caption() const;

protected:
    QString shownName() const override { return caption(); }

private:
    QString caption_;
};

} // namespace tk
