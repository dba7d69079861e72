// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/PrintDialog.h"

#include "toolkit/Form.h"
#include "toolkit/Printer.h"

#include <QScopeGuard>

namespace tk {

bool PrintDialog::execute()
{
    Printer &printer = Printer::instance();
    // Open on the printer the next document would use, once the print system has answered.
    printer.prepareDialog();
    const auto closed = qScopeGuard([&printer] { printer.dialogClosed(); });
    const bool confirmed = printer.runDialog(owner_.widget());
    if (confirmed)
        printer.setChosen();
    return confirmed;
}

} // namespace tk
