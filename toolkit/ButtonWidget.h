// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Button.h"

#include <QAbstractButton>

namespace tk {

// Draws a button's bevel, glyph and caption the way the designed windows place them.
class ButtonWidget : public QAbstractButton
{
public:
    explicit ButtonWidget(Button *owner);

    Glyph glyph;
    GlyphSide side = GlyphSide::Left;
    int margin = -1;
    int spacing = 4;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    Button *owner_;
};

} // namespace tk
