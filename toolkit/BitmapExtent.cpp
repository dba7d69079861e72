// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/BitmapExtent.h"

#include <QtEndian>
#include <QtNumeric>

#include <algorithm>
#include <limits>

namespace tk {

namespace {

constexpr qint64 fileHeaderSize = 14;
// The masks that may follow a short header, and the largest colour table (256 entries).
constexpr qint64 largestMasks = 16;
constexpr qint64 largestColourTable = 256 * 4;

// What a header announces, read the way the reader reads it.
struct Announced
{
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = 0;
};

// Products and sums of header fields, held at the largest size rather than wrapping round.
qint64 times(qint64 a, qint64 b)
{
    qint64 product = 0;
    return qMulOverflow(a, b, &product) ? std::numeric_limits<qint64>::max() : product;
}

qint64 plus(qint64 a, qint64 b)
{
    qint64 sum = 0;
    return qAddOverflow(a, b, &sum) ? std::numeric_limits<qint64>::max() : sum;
}

qint64 pixelBytes(const Announced &picture)
{
    const int depth = picture.bitCount;
    const bool knownDepth =
        depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    // The reader refuses these from their headers alone.
    if (!knownDepth || picture.compression > 3 || picture.width <= 0 || picture.height == 0)
        return 0;
    const qint64 rows = qAbs(picture.height);
    // Run-length coded: at worst each pixel is a run of its own (2 bytes), each row ends with
    // an end of line, and the picture with an end of bitmap.
    if (picture.compression == 1 || picture.compression == 2)
        return plus(times(rows, 2 * picture.width + 2), 2);
    const qint64 rowBytes = (picture.width * depth + 31) / 32 * 4;
    return times(rowBytes, rows);
}

} // namespace

qint64 bitmapExtent(const QByteArray &start)
{
    const qint64 size = start.size();
    const auto u16 = [&](qint64 at) { return qFromLittleEndian<quint16>(start.constData() + at); };
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(start.constData() + at); };
    // A file that is no bitmap needs nothing more; one that ends within its headers needs at
    // least those.
    if (!start.startsWith("BM"))
        return size;
    if (size < fileHeaderSize + 12)
        return fileHeaderSize + 12;
    const qint64 dataOffset = u32(10);
    const qint64 headerSize = u32(14);

    // The old header holds 16-bit sizes; a header of another size than the usual ones may be
    // read either way, so the larger extent of the two counts.
    Announced old;
    old.width = qint16(u16(18));
    old.height = qint16(u16(20));
    old.bitCount = u16(24);
    qint64 pixels = pixelBytes(old);
    bool indexed = old.bitCount <= 8;
    if (headerSize != 12) {
        if (size < fileHeaderSize + 34)
            return fileHeaderSize + 34;
        Announced current;
        current.width = qint32(u32(18));
        current.height = qint32(u32(22));
        current.bitCount = u16(28);
        current.compression = u32(30);
        const bool usual =
            headerSize == 40 || headerSize == 64 || headerSize == 108 || headerSize == 124;
        pixels = usual ? pixelBytes(current) : std::max(pixels, pixelBytes(current));
        indexed = usual ? current.bitCount <= 8 : indexed || current.bitCount <= 8;
    }
    // Only pictures of 8 bits or fewer a pixel have a colour table.
    const qint64 headersEnd =
        fileHeaderSize + headerSize + largestMasks + (indexed ? largestColourTable : 0);
    return plus(std::max(dataOffset, headersEnd), pixels);
}

} // namespace tk
