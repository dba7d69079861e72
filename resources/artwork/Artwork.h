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

// The main menu's 227 x 227, 256-colour lit digit with its comma, on dark grey.
QImage litDigit();
// The 32 x 32, 16-colour program icon: a red digit with its seven bars lit, on black.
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

// A button glyph, size x size pixels, drawn on an olive (128, 128, 0) background that the
// toolkit makes transparent.
QImage glyph(GlyphId id, int size);

} // namespace art
