// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace tk {

class Form;

// The platform's standard print dialog on the program's shared printer. What the user
// confirms there is what every later document uses; cancelling changes nothing.
class PrintDialog
{
public:
    explicit PrintDialog(Form &owner) : owner_(owner) {}

    // Shows the dialog modally; true when the user confirmed it.
    bool execute();

private:
    Form &owner_;
};

} // namespace tk
