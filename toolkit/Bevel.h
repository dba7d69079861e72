// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Control.h"

namespace tk {

enum class BevelStyle
{
    Raised,
    Lowered
};

// A drawn box with a raised or lowered edge, for framing other controls.
class Bevel : public Control
{
public:
    explicit Bevel(Container &parent, BevelStyle style = BevelStyle::Lowered);
};

// The same edges, drawn for panels and bevels alike.
void drawBevelEdge(class QPainter &painter, const QRect &rect, BevelStyle style);

} // namespace tk
