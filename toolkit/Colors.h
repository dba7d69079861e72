// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

namespace tk::color {

// The named colours the windows are designed with.
inline const QColor black{0, 0, 0};
inline const QColor white{255, 255, 255};
inline const QColor silver{192, 192, 192};
inline const QColor grey{128, 128, 128};
inline const QColor red{255, 0, 0};
inline const QColor blue{0, 0, 255};
inline const QColor aqua{0, 255, 255};
inline const QColor yellow{255, 255, 0};
inline const QColor fuchsia{255, 0, 255};
inline const QColor olive{128, 128, 0};
// System colours of a classic desktop: button face and window text.
inline const QColor buttonFace{192, 192, 192};
inline const QColor windowText{0, 0, 0};

} // namespace tk::color
