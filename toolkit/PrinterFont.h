// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Font.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace tk {

// The printer's font: name, colour, style, and one size setting seen two ways, in points or
// as a height in device pixels, converted at the font's resolution r (pixels per inch):
// height = -(size * r / 72), size = -(height * 72 / r), each to the nearest whole number.
// A negative height is a character height, a positive one a cell height (with the leading).
class PrinterFont
{
public:
    explicit PrinterFont(int pixelsPerInch);

    QString name() const { return name_; }
    void setName(const QString &name) { name_ = name; }
    QColor color() const { return color_; }
    void setColor(const QColor &color) { color_ = color; }
    FontStyles style() const { return style_; }
    void setStyle(FontStyles style) { style_ = style; }

    int size() const;
    void setSize(int points);
    int height() const { return height_; }
    void setHeight(int pixels) { height_ = pixels; }

    int pixelsPerInch() const { return pixelsPerInch_; }
    // Moves the font to another resolution keeping its size in points, as a document does
    // when it starts on a printer.
    void keepSizeAt(int pixelsPerInch);

    // The font to draw with on a device of the font's resolution.
    QFont toQFont() const;

private:
    QString name_ = QStringLiteral("MS Sans Serif");
    QColor color_{0, 0, 0};
    FontStyles style_ = NoStyle;
    int height_ = -11;
    int pixelsPerInch_;
};

} // namespace tk
