// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace tk {

// A modal box asking for one line of text, with OK and Annuler. Returns the text typed when
// confirmed and the initial text when cancelled.
QString inputBox(const QString &caption, const QString &prompt, const QString &initial);

} // namespace tk
