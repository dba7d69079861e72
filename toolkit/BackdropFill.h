// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

#include <optional>

namespace tk {

// A control that can paint, in one colour, what lies behind it. Qt then takes it for opaque
// and draws nothing under it when only the control changes.
class BackdropFill
{
public:
    virtual ~BackdropFill() = default;

    // The one colour shown behind the whole control, which it then paints itself; none to have
    // Qt draw what lies behind it again.
    virtual void setBackdropColour(const std::optional<QColor> &colour) = 0;
    // The colour the control paints behind itself now, its own or the one given.
    virtual std::optional<QColor> filledWith() const = 0;
};

} // namespace tk
