// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

// The program's pictures, drawn in code so that anyone can regenerate them.
namespace art {

enum class Segment
{
    Horizontal,
    Vertical,
    Point
};

// Segment pictures of the display files: 95 x 18 bar, 20 x 97 bar, 25 x 35 comma-shaped point;
// red on dark grey when lit, a dim bar on the same ground when unlit. The colours are
// ground (51, 51, 51), lit (255, 0, 0), unlit (88, 40, 40), antialiased at the edges.
QImage segmentPicture(Segment kind, bool lit);
// The file name the display reads for that picture ("0.BMP", "1v.BMP", "vir1.BMP"...).
const char *segmentFileName(Segment kind, bool lit);

// The main menu's 227 x 227, 256-colour lit digit with its comma, on dark grey. Drawn at build
// time: the picture shares the program's own copy of its pixels.
QImage litDigit();
// The 32 x 32, 16-colour program icon: a red digit with its seven bars lit, on black. Drawn at
// build time like the digit.
QImage programIcon();
// The same icon drawn smoothly at any size in full colour, for the desktop menu's larger icons.
QImage programIconAtSize(int size);

enum class GlyphId
{
    Lamp,         // red lamp in a grey bezel
    LampOff,      // unlit grey lamp
    Stopwatch,    // stopwatch with a red hand
    Printer,      // printer
    PrinterSetup, // printer below a spanner
    PrinterSheet, // printer with a sheet of paper
    ExitDoor,     // open door with a green exit sign
    Help,         // cyan question mark
    OkCheck,      // green check mark
    LoopArrows,   // two green circular arrows
    RedCross,     // red cross
};

// A button glyph, size x size pixels, drawn on an olive (128, 128, 0) background that is made
// transparent when the glyph is shown (transparentGlyph).
QImage glyph(GlyphId id, int size);
// The same glyph with its olive ground made transparent, size x size logical pixels at the
// given device pixel ratio, premultiplied as pixmaps are painted. The glyphs the main menu
// shows at start-up are drawn at build time for a ratio of 1 and shared, not copied; any other
// glyph, size or ratio is drawn when asked for.
QImage transparentGlyph(GlyphId id, int size, qreal devicePixelRatio = 1);
// A drawing with every pixel of the glyphs' olive made transparent, whatever its alpha.
QImage withTransparentGround(const QImage &drawing);

} // namespace art
