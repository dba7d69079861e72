// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Control.h"

#include <functional>

namespace tk {

// A two-state box left of its caption. The click handler runs after the box has changed,
// for a mouse click on box or caption and for the space bar alike.
class CheckBox : public Control
{
public:
    CheckBox(Container &parent, const QString &caption);

    bool isChecked() const;
    void setChecked(bool checked);
    QString caption() const;

    std::function<void()> onClick;

protected:
    QString shownName() const override { return caption(); }

private:
    QString caption_;
    // Until the box is made; the box's own state afterwards, which a click changes.
    bool checked_ = false;
};

} // namespace tk
