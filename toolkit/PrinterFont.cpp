// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/PrinterFont.h"

#include <QFontMetricsF>
#include <cmath>

namespace tk {

PrinterFont::PrinterFont(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch > 0 ? pixelsPerInch : 96)
{
}

int PrinterFont::size() const
{
    return -int(std::lround(height_ * 72.0 / pixelsPerInch_));
}

void PrinterFont::setSize(int points)
{
    height_ = -int(std::lround(points * double(pixelsPerInch_) / 72.0));
}

void PrinterFont::keepSizeAt(int pixelsPerInch)
{
    if (pixelsPerInch <= 0 || pixelsPerInch == pixelsPerInch_)
        return;
    // Read before the resolution changes, since size() divides by it: -11 at 96 is 8 points, which
    // becomes -67 at 600.
    const int points = size();
    pixelsPerInch_ = pixelsPerInch;
    setSize(points);
}

QFont PrinterFont::toQFont() const
{
    // Qt sizes a font by its character height; a cell height includes ascent and descent.
    int pixels = std::abs(height_);
    if (height_ > 0) {
        const int reference = 1000;
        const QFontMetricsF metrics(makeFont(name_, reference, style_));
        // With ascent and descent totalling 1250 at the reference size, a cell height of 20 gives
        // 16.
        pixels = int(std::lround(height_ * reference / (metrics.ascent() + metrics.descent())));
    }
    return makeFont(name_, std::max(pixels, 1), style_);
}

} // namespace tk
