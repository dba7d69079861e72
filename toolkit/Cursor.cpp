// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Cursor.h"

#include <QApplication>
#include <QCursor>

namespace tk {

// Pushes a wait cursor on Qt's override stack and pops it on destruction, so nested objects
// balance.
BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace tk
