// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Hand-made bitmap files, sound and hostile, built byte by byte: the fuzzers' seeds
// (make_hostile_bmps writes them out) and the cases of the ordinary regression tests.
// Every sound picture shows red in its top-left pixel and blue everywhere else.

#include <QByteArray>
#include <QString>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace hostile {

// What loading the bytes must give.
enum class Outcome
{
    Picture, // a picture of the declared size, red top-left and blue bottom-right
    Refused, // the toolkit's error
    Either,  // no crash: the error, or a picture of the declared size
    Nothing, // an empty file: no picture and no error
};

struct Case
{
    QString name;
    QByteArray bytes;
    Outcome outcome;
    int width = 0;
    int height = 0;
};

namespace detail {

inline void put16(QByteArray &out, std::uint16_t value)
{
    out.append(char(value & 0xFF)).append(char(value >> 8));
}

inline void put32(QByteArray &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

inline QByteArray bgra(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return QByteArray() + char(blue) + char(green) + char(red) + char(0);
}

// Palette index 0 is blue, index 1 red, as the sound pictures use them.
inline QByteArray palette(int entries)
{
    QByteArray out = bgra(0, 0, 255) + bgra(255, 0, 0);
    while (out.size() < entries * 4)
        out += bgra(0, 128, 0);
    return out.left(entries * 4);
}

} // namespace detail

// A Windows bitmap with a 40-byte (or other) info header; the offsets and sizes are computed
// unless a case overrides them to lie.
struct Bitmap
{
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    std::uint32_t colorsUsed = 0;
    QByteArray masks; // the three bit fields, right after the info header
    QByteArray palette;
    QByteArray pixels;
    std::optional<std::uint32_t> dataOffset;
    std::optional<std::uint32_t> fileSize;

    QByteArray bytes() const
    {
        using namespace detail;
        QByteArray info;
        put32(info, headerSize);
        put32(info, std::uint32_t(width));
        put32(info, std::uint32_t(height));
        put16(info, planes);
        put16(info, bits);
        put32(info, compression);
        put32(info, std::uint32_t(pixels.size()));
        put32(info, 2835); // 72 dots per inch
        put32(info, 2835);
        put32(info, colorsUsed);
        put32(info, 0);
        // Larger headers (V4, V5) carry fields this code leaves at zero.
        while (info.size() < qsizetype(headerSize) && headerSize <= 124)
            info.append('\0');
        const QByteArray beforePixels = info + masks + palette;
        const std::uint32_t offset = dataOffset.value_or(14 + beforePixels.size());
        QByteArray out("BM");
        put32(out, fileSize.value_or(14 + beforePixels.size() + pixels.size()));
        put32(out, 0);
        put32(out, offset);
        return out + beforePixels + pixels;
    }
};

// Rows from the bottom up (or top down for a negative height), each padded to four bytes;
// pixel (0, 0) is the top-left one.
inline QByteArray rows(int width, int height, int bits,
                       const std::function<std::uint32_t(int x, int y)> &pixel)
{
    const bool topDown = height < 0;
    const int lines = topDown ? -height : height;
    QByteArray out;
    for (int line = 0; line < lines; ++line) {
        const int y = topDown ? line : lines - 1 - line;
        QByteArray row;
        std::uint32_t accumulator = 0;
        int filled = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = pixel(x, y);
            if (bits < 8) {
                accumulator = (accumulator << bits) | value;
                filled += bits;
                if (filled == 8) {
                    row.append(char(accumulator));
                    accumulator = 0;
                    filled = 0;
                }
            } else {
                for (int byte = 0; byte < bits / 8; ++byte)
                    row.append(char((value >> (8 * byte)) & 0xFF));
            }
        }
        if (filled)
            row.append(char(accumulator << (8 - filled)));
        while (row.size() % 4)
            row.append('\0');
        out += row;
    }
    return out;
}

// Red at the top-left pixel, blue elsewhere, in the given encoding of the two colours.
inline QByteArray redCorner(int width, int height, int bits, std::uint32_t red, std::uint32_t blue)
{
    return rows(width, height, bits, [=](int x, int y) { return x == 0 && y == 0 ? red : blue; });
}

inline Bitmap paletted(int width, int height, std::uint16_t bits, int entries)
{
    Bitmap b;
    b.width = width;
    b.height = height;
    b.bits = bits;
    b.palette = detail::palette(entries);
    b.pixels = redCorner(width, height, bits, 1, 0);
    return b;
}

inline Bitmap trueColour(int width, int height, std::uint16_t bits)
{
    Bitmap b;
    b.width = width;
    b.height = height;
    b.bits = bits;
    if (bits == 16)
        b.pixels = redCorner(width, height, 16, 0x7C00, 0x001F); // 5-5-5
    else
        b.pixels = redCorner(width, height, bits, 0xFF0000, 0x0000FF);
    return b;
}

inline Bitmap withBitFields(Bitmap b, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    b.compression = 3;
    b.masks.clear();
    detail::put32(b.masks, red);
    detail::put32(b.masks, green);
    detail::put32(b.masks, blue);
    return b;
}

// A 4 by 2 run-length picture: the bottom row all index 0, the top row index 1 then three 0s.
inline Bitmap runLength(std::uint16_t bits, const QByteArray &stream)
{
    Bitmap b;
    b.width = 4;
    b.height = 2;
    b.bits = bits;
    b.compression = bits == 8 ? 1 : 2;
    b.palette = detail::palette(bits == 8 ? 256 : 16);
    b.pixels = stream;
    return b;
}

inline QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline std::vector<Case> cases()
{
    using O = Outcome;
    std::vector<Case> list;
    auto add = [&](const char *name, const Bitmap &b, O outcome) {
        list.push_back({QString::fromLatin1(name), b.bytes(), outcome, b.width,
                        b.height == INT_MIN ? 0 : (b.height < 0 ? -b.height : b.height)});
    };
    auto addBytes = [&](const char *name, const QByteArray &bytes, O outcome) {
        list.push_back({QString::fromLatin1(name), bytes, outcome});
    };

    // Sound pictures of every depth the format knows.
    add("1-bit", paletted(9, 3, 1, 2), O::Picture);
    add("4-bit", paletted(3, 2, 4, 16), O::Picture);
    Bitmap twoColours = paletted(5, 3, 8, 2);
    twoColours.colorsUsed = 2;
    add("8-bit short palette", twoColours, O::Picture);
    add("8-bit", paletted(5, 3, 8, 256), O::Picture);
    add("16-bit", trueColour(4, 2, 16), O::Picture);
    Bitmap rgb565 = withBitFields(trueColour(3, 2, 16), 0xF800, 0x07E0, 0x001F);
    rgb565.pixels = redCorner(3, 2, 16, 0xF800, 0x001F);
    add("16-bit 5-6-5 bit fields", rgb565, O::Picture);
    add("24-bit", trueColour(3, 3, 24), O::Picture);
    add("32-bit", trueColour(2, 2, 32), O::Picture);
    add("32-bit bit fields", withBitFields(trueColour(2, 2, 32), 0xFF0000, 0xFF00, 0xFF),
        O::Picture);
    add("top-down", trueColour(3, -2, 24), O::Picture);
    Bitmap v5 = trueColour(3, 2, 24);
    v5.headerSize = 124;
    add("V5 header", v5, O::Picture);
    // Bottom row: four of index 0, end of line; top row: one 1, three 0s; end of picture.
    add("RLE8", runLength(8, bytesOf({4, 0, 0, 0, 1, 1, 3, 0, 0, 0, 0, 1})), O::Picture);
    add("RLE4", runLength(4, bytesOf({4, 0x00, 0, 0, 1, 0x10, 3, 0x00, 0, 0, 0, 1})), O::Picture);

    // Sizes no classroom picture has, some past what 32-bit arithmetic holds.
    Bitmap huge = trueColour(1, 1, 24);
    huge.width = 100000;
    huge.height = 100000;
    add("huge width and height", huge, O::Refused);
    Bitmap overflow = trueColour(1, 1, 32);
    overflow.width = 0x40000000;
    overflow.height = 4;
    add("row size past 32 bits", overflow, O::Refused);
    Bitmap widest = trueColour(1, 1, 24);
    widest.width = INT_MAX;
    widest.height = INT_MAX;
    add("largest width and height", widest, O::Refused);
    Bitmap lowest = trueColour(1, 1, 24);
    lowest.height = INT_MIN;
    add("most negative height", lowest, O::Refused);
    Bitmap negativeWidth = trueColour(1, 1, 24);
    negativeWidth.width = -5;
    add("negative width", negativeWidth, O::Refused);
    Bitmap zeroWidth = trueColour(1, 1, 24);
    zeroWidth.width = 0;
    add("zero width", zeroWidth, O::Refused);
    Bitmap zeroHeight = trueColour(1, 1, 24);
    zeroHeight.height = 0;
    add("zero height", zeroHeight, O::Refused);
    Bitmap bigEmpty = paletted(1, 1, 8, 256);
    bigEmpty.width = 4000;
    bigEmpty.height = 4000;
    add("large picture, no pixels", bigEmpty, O::Refused);
    // Each row of a narrow picture takes four bytes in memory however few pixels it holds.
    Bitmap tallMono = paletted(1, 1, 1, 2);
    tallMono.height = 200000000;
    add("1-bit, 1 wide, 200 million rows", tallMono, O::Refused);
    Bitmap tallIndexed = paletted(1, 1, 8, 256);
    tallIndexed.height = 100000000;
    add("8-bit, 1 wide, 100 million rows", tallIndexed, O::Refused);
    Bitmap atTheLimit = trueColour(1, 1, 32);
    atTheLimit.width = 8192; // 128 MB of pixels, just what Qt agrees to allocate
    atTheLimit.height = 4096;
    add("largest allowed picture, no pixels", atTheLimit, O::Refused);

    // Files that stop early or point outside themselves. Qt reads the pixels that follow the
    // palette when the offset cannot be reached: a whole picture all the same.
    Bitmap cut = trueColour(3, 3, 24);
    cut.pixels.chop(2);
    add("last row cut short", cut, O::Refused);
    Bitmap farOffset = trueColour(3, 3, 24);
    farOffset.dataOffset = 5000;
    add("pixel offset past the end", farOffset, O::Either);
    Bitmap hugeOffset = trueColour(3, 3, 24);
    hugeOffset.dataOffset = 0xFFFFFFFF;
    add("pixel offset 4 GB", hugeOffset, O::Either);
    Bitmap innerOffset = trueColour(3, 3, 24);
    innerOffset.dataOffset = 10;
    add("pixel offset inside the header", innerOffset, O::Either);
    Bitmap longPalette = paletted(2, 2, 8, 2);
    longPalette.colorsUsed = 256;
    longPalette.pixels.clear();
    add("palette past the end", longPalette, O::Refused);
    Bitmap countlessPalette = paletted(2, 2, 8, 2);
    countlessPalette.colorsUsed = 0x7FFFFFFF;
    add("palette of two billion colours", countlessPalette, O::Either);
    Bitmap farHeader = trueColour(2, 2, 24);
    farHeader.headerSize = 0x10000;
    add("info header past the end", farHeader, O::Refused);
    Bitmap noHeader = trueColour(2, 2, 24);
    noHeader.headerSize = 0;
    add("info header of size 0", noHeader, O::Either);
    Bitmap lyingSize = trueColour(3, 3, 24);
    lyingSize.fileSize = 1;
    add("file size field too small", lyingSize, O::Either);

    // Fields out of their range.
    Bitmap threeBits = paletted(2, 2, 8, 256);
    threeBits.bits = 3;
    add("3 bits per pixel", threeBits, O::Refused);
    Bitmap noBits = trueColour(2, 2, 24);
    noBits.bits = 0;
    add("0 bits per pixel", noBits, O::Refused);
    Bitmap noPlanes = trueColour(2, 2, 24);
    noPlanes.planes = 0;
    add("0 planes", noPlanes, O::Either);
    add("16-bit empty bit fields", withBitFields(trueColour(2, 2, 16), 0, 0, 0), O::Either);
    add("32-bit overlapping bit fields",
        withBitFields(trueColour(2, 2, 32), 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF), O::Either);
    Bitmap runLength24 = trueColour(4, 2, 24);
    runLength24.compression = 1;
    add("RLE8 on a 24-bit picture", runLength24, O::Either);
    Bitmap unknownCompression = trueColour(2, 2, 24);
    unknownCompression.compression = 77;
    add("unknown compression", unknownCompression, O::Refused);

    // Run-length streams that overrun the picture or stop short.
    add("RLE8 run past the row end", runLength(8, bytesOf({255, 1, 255, 1, 0, 1})), O::Either);
    add("RLE8 move past the bottom", runLength(8, bytesOf({0, 2, 255, 255, 1, 1, 0, 1})),
        O::Either);
    add("RLE8 literal past the data", runLength(8, bytesOf({0, 200, 1, 1, 1})), O::Either);
    add("RLE8 without end", runLength(8, bytesOf({4, 0})), O::Either);
    add("RLE8 lines past the top",
        runLength(8, bytesOf({1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1})), O::Either);
    add("RLE4 run past the row end", runLength(4, bytesOf({255, 0x11, 255, 0x11, 0, 1})),
        O::Either);
    add("RLE4 literal past the data", runLength(4, bytesOf({0, 201, 0x11})), O::Either);
    add("RLE4 move past the right edge", runLength(4, bytesOf({0, 2, 200, 0, 1, 0x10, 0, 1})),
        O::Either);

    // Barely a file.
    addBytes("empty file", QByteArray(), O::Nothing);
    addBytes("signature only", QByteArray("BM"), O::Refused);
    addBytes("file header only", trueColour(2, 2, 24).bytes().left(14), O::Refused);
    addBytes("not a bitmap", QByteArray("GIF89a\x01\x00\x01\x00", 10), O::Refused);
    return list;
}

} // namespace hostile
