// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace tk {

// Whether Qt can paint windows on the display: on a screen of 256 colours (8 bits a pixel, a
// colour map) Qt's windows get pictures it has no painter for, and Qt's own controls crash
// when they draw into them. Tried for real on a window that is never shown.
bool displayCanBeDrawnOn();

// What the program says, in one line, when it cannot draw on the display.
QString undrawableDisplayMessage();

} // namespace tk
