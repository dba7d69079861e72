// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Control.h"

#include <functional>

class QLineEdit;

namespace tk {

class SpinEditWidget;

// An integer field with up and down arrows and limits. Only digits, signs and the decimal
// separator can be typed; the text may stand outside the limits while the field has the
// focus, and is brought back to the nearest limit when the focus leaves it.
class SpinEdit : public Control
{
public:
    SpinEdit(Container &parent, int minValue, int maxValue, int value);

    // The integer the text holds now, even outside the limits; the lower limit when the text
    // is not an integer (empty, a lone sign, a decimal number), and the nearest limit for an
    // integer too long for 32 bits.
    int value() const;
    // Shows the value brought within the limits.
    void setValue(int value);
    int minValue() const { return minValue_; }
    int maxValue() const { return maxValue_; }

    QString text() const;
    // The Qt line edit, made if it was not yet.
    QLineEdit *editor() const;

    // The colour the field is filled with: its own, or its palette's.
    QColor fieldColor() const;

    // Raised by every change of the text, typed, stepped or set.
    std::function<void()> onChange;

protected:
    void backgroundChanged() override;

private:
    friend class SpinEditWidget;
    int clamped(long long value) const;
    void step(int delta);
    void leave();

    QLineEdit *madeEditor() const;

    int minValue_;
    int maxValue_;
    // The text until the field is made.
    QString text_;
};

} // namespace tk
