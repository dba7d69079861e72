// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>

namespace tk {

// Font styles as windows and the printer name them.
enum FontStyle : unsigned
{
    NoStyle = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    StrikeOut = 8,
};
using FontStyles = unsigned;

// A font by its designed family ("Arial", "MS Sans Serif", "System", "Times New Roman")
// and character height in pixels; families are mapped to installed metric-compatible ones.
QFont makeFont(const QString &family, int pixelHeight, FontStyles styles = NoStyle);
FontStyles stylesOf(const QFont &font);
void applyStyles(QFont &font, FontStyles styles);

// Registers the mapping of the designed families on the installed fonts.
void installFontSubstitutes();

} // namespace tk
