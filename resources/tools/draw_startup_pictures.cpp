// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the pictures the main menu shows at start-up (its lit digit, the program icon, its
// buttons' glyphs as they are painted) into a C++ header of pixel arrays. The artwork library
// compiles them in, so that the program does not draw them while it starts; the start-up
// benchmark's plain Qt peer shows the same arrays.
//   lucimal-draw-startup-pictures OUTPUT.h
#include "resources/artwork/Artwork.h"
#include "resources/artwork/Drawing.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

struct Request
{
    const char *name;
    const char *kind;
    art::GlyphId glyph;
    int size;
    QImage picture;
};

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// The pixels row by row, without the padding at the end of each row: bytes for a picture of a
// palette, whole 32-bit values (in the build's byte order) otherwise.
QByteArray pixelArray(const QByteArray &name, const QImage &picture)
{
    const bool indexed = picture.format() == QImage::Format_Indexed8;
    QByteArray text = indexed ? "alignas(4) inline constexpr unsigned char " + name + "[] = {"
                              : "inline constexpr std::uint32_t " + name + "[] = {";
    const int paddedWidth = indexed ? (picture.width() + 3) / 4 * 4 : picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        text += "\n   ";
        for (int x = 0; x < paddedWidth; ++x) {
            quint32 value = 0;
            if (x < picture.width())
                value = indexed ? picture.constScanLine(y)[x]
                                : reinterpret_cast<const quint32 *>(picture.constScanLine(y))[x];
            text += " 0x" + QByteArray::number(value, 16) + (indexed ? "," : "u,");
        }
    }
    return text + "};\n";
}

QByteArray colourArray(const QByteArray &name, const QImage &picture)
{
    QByteArray text = "inline constexpr QRgb " + name + "[] = {";
    for (QRgb colour : picture.colorTable())
        text += "\n    0x" + QByteArray::number(colour, 16) + "u,";
    return text + "};\n";
}

QByteArray pictureDefinition(const Request &request)
{
    const QImage &picture = request.picture;
    const QByteArray name(request.name);
    const bool indexed = picture.format() == QImage::Format_Indexed8;
    const qint64 bytesPerLine = indexed ? (picture.width() + 3) / 4 * 4 : picture.width() * 4;
    QByteArray text = pixelArray(name + "Pixels", picture);
    if (indexed)
        text += colourArray(name + "Colours", picture);
    text += "inline constexpr Picture " + name + "{Kind::" + request.kind + ", " +
            number(int(request.glyph)) + ", " + number(request.size) + ", " +
            QByteArray::number(picture.devicePixelRatio()) + ", " + number(picture.width()) + ", " +
            number(picture.height()) + ", " + number(bytesPerLine) + ", QImage::Format(" +
            number(picture.format()) + "), " + name + "Pixels, " +
            (indexed ? name + "Colours, " + number(picture.colorCount()) : "nullptr, 0") + "};\n\n";
    return text;
}

std::vector<Request> requests()
{
    using art::GlyphId;
    const auto glyph = [](const char *name, GlyphId id, int size) {
        return Request{name, "Glyph", id, size, art::drawing::transparentGlyph(id, size, 1)};
    };
    // The main menu's buttons: four exercises, the lamp and the hidden "Impressions" at 16
    // pixels, the help and exit buttons' standard glyphs at 18.
    return {
        {"litDigit", "LitDigit", GlyphId::Lamp, 0, art::drawing::litDigit()},
        {"programIcon", "ProgramIcon", GlyphId::Lamp, 0, art::drawing::programIcon()},
        glyph("stopwatch16", GlyphId::Stopwatch, 16),
        glyph("lamp16", GlyphId::Lamp, 16),
        glyph("printer16", GlyphId::Printer, 16),
        glyph("help18", GlyphId::Help, 18),
        glyph("exitDoor18", GlyphId::ExitDoor, 18),
    };
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.h\n", argv[0]);
        return 2;
    }
    QByteArray header =
        "// Drawn by lucimal-draw-startup-pictures at build time; not to be edited.\n"
        "#pragma once\n\n#include <QImage>\n\n#include <cstdint>\n\n"
        "namespace startup_pictures {\n\n"
        "enum class Kind\n{\n    LitDigit,\n    ProgramIcon,\n    Glyph\n};\n\n"
        "struct Picture\n{\n    Kind kind;\n"
        "    int glyph; // the artwork's glyph number, for a glyph\n"
        "    int size;  // a glyph's size in logical pixels\n"
        "    double devicePixelRatio;\n    int width;\n    int height;\n"
        "    qsizetype bytesPerLine;\n    QImage::Format format;\n"
        "    const void *pixels;\n    const QRgb *colours;\n"
        "    int colourCount;\n};\n\n";
    QByteArray all = "inline constexpr const Picture *all[] = {";
    for (const Request &request : requests()) {
        header += pictureDefinition(request);
        all += "&" + QByteArray(request.name) + ", ";
    }
    all.chop(2);
    header += all + "};\n\n} // namespace startup_pictures\n";
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(header) != header.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
