// Writes the main menu's pictures as they appear on screen (glyphs with their transparent
// background, the lit digit, the window icon) into a C++ header of pixel arrays, so that the
// menu peer shows the same pictures without drawing them.
//   lucimal-bench-menu-pictures OUTPUT.h
#include "resources/artwork/Artwork.h"
#include "toolkit/Glyph.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

// Emits two definitions: an array called name plus "Pixels", then a Picture called name that
// points to it. The name must therefore be a valid C++ identifier, different for each picture.
QByteArray pictureArray(const char *name, const QImage &picture)
{
    // Brings every source format to one 32-bit value per pixel with alpha not premultiplied.
    // Opaque red becomes 0xffff0000u, and a pixel of value zero is written 0x0u, since leading
    // zeros are dropped.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QByteArray pixels = QByteArray(name) + "Pixels";
    QByteArray text = "inline constexpr std::uint32_t " + pixels + "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        text += "\n   ";
        for (int x = 0; x < image.width(); ++x)
            text += " 0x" + QByteArray::number(line[x], 16) + "u,";
    }
    // Width, height and pixels are filled in by position, so their order must match the struct
    // Picture that main writes at the top of the header.
    return text + "};\ninline constexpr Picture " + name + "{" + QByteArray::number(image.width()) +
           ", " + QByteArray::number(image.height()) + ", " + pixels + "};\n\n";
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs its GUI application object before pixmaps can be made.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.h\n", argv[0]);
        return 2;
    }
    const auto glyph = [](art::GlyphId id, int size) {
        return tk::Glyph::fromArtwork(id, size).normal().toImage();
    };
    // The struct comes first because each definition appended below uses it. The whole header is
    // built in memory before the output file is opened.
    QByteArray header =
        "// Drawn by lucimal-bench-menu-pictures; not to be edited.\n#pragma once\n\n"
        "#include <cstdint>\n\nstruct Picture\n{\n    int width;\n    int height;\n"
        "    const std::uint32_t *argb;\n};\n\n";
    header += pictureArray("stopwatchGlyph", glyph(art::GlyphId::Stopwatch, 16));
    header += pictureArray("lampGlyph", glyph(art::GlyphId::Lamp, 16));
    header += pictureArray("printerGlyph", glyph(art::GlyphId::Printer, 16));
    header += pictureArray("helpGlyph", glyph(art::GlyphId::Help, 18));
    header += pictureArray("exitGlyph", glyph(art::GlyphId::ExitDoor, 18));
    header += pictureArray("litDigit", art::litDigit());
    header += pictureArray("windowIcon", art::programIcon());
    QFile out(QString::fromLocal8Bit(argv[1]));
    // Opening truncates an existing file, and a write that takes fewer bytes than the header
    // counts as a failure.
    if (!out.open(QIODevice::WriteOnly) || out.write(header) != header.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
