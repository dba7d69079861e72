// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What must hold for any bytes given to the picture and statement decoders. The fuzz targets
// abort on a broken rule; the regression tests check the inputs that once broke one.

#include "toolkit/BitmapExtent.h"
#include "toolkit/Error.h"
#include "toolkit/Image.h"
#include "toolkit/Memo.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <algorithm>

namespace oracle {

// A picture as painted: indices past an indexed picture's colour table paint black, while
// QImage::operator== on the indexed picture itself would look them up out of bounds.
inline QImage asPainted(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32);
}

inline QImage decodeOrNull(const QByteArray &bytes)
{
    try {
        return tk::Image::decodeBitmap(bytes);
    } catch (const tk::Error &) {
        return {};
    }
}

// Remembers the furthest byte read through it. Unbuffered, so that nothing is read ahead.
class ReadRecorder : public QBuffer
{
public:
    qint64 furthest = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = QBuffer::readData(data, maxSize);
        furthest = std::max(furthest, pos() + std::max<qint64>(got, 0));
        return got;
    }
};

// How far into the bytes Qt's own reader goes when it decodes them whole, or -1 when it gives
// no picture.
inline qint64 bytesQtReads(const QByteArray &bytes)
{
    ReadRecorder device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&device, "bmp");
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return -1;
    return device.furthest;
}

inline bool isRunLengthCoded(const QByteArray &bytes)
{
    if (bytes.size() < 34 || qFromLittleEndian<quint32>(bytes.constData() + 14) == 12)
        return false;
    const quint32 compression = qFromLittleEndian<quint32>(bytes.constData() + 30);
    return compression == 1 || compression == 2;
}

// Empty when the bytes give a picture, or the toolkit's error, the same way twice; otherwise
// what went wrong. Pixels the file does not hold would come from uninitialised memory and
// differ from one decode to the next: the pupil would see garbage.
// A load reads no more of a file than the picture's extent: Qt's reader must never need a byte
// past it (a run-length coding may hold codes that draw nothing, which it does not count), and
// what follows it must change nothing.
inline QString bitmapFault(const QByteArray &bytes)
{
    const qint64 extent = tk::bitmapExtent(bytes);
    if (!isRunLengthCoded(bytes) && bytesQtReads(bytes) > extent)
        return QStringLiteral("Qt reads %1 bytes of a bitmap whose extent is %2")
            .arg(bytesQtReads(bytes))
            .arg(extent);
    const QImage first = decodeOrNull(bytes);
    if (extent <= bytes.size()) {
        const QImage followed = decodeOrNull(bytes + QByteArray(64, '\x5a'));
        if (followed.isNull() != first.isNull() ||
            (!first.isNull() && asPainted(followed) != asPainted(first)))
            return QStringLiteral("bytes past the extent change the picture");
    }
    if (first.isNull())
        return {};
    const QImage second = decodeOrNull(bytes);
    if (asPainted(second) != asPainted(first))
        return QStringLiteral("two decodes of the same bytes differ (%1x%2)")
            .arg(first.width())
            .arg(first.height());
    return {};
}

// The number of lines a text holds: one per line end (CR LF counting once), and one more for
// text after the last line end.
inline qsizetype lineCount(const QByteArray &bytes)
{
    qsizetype count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        ++count;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return start < bytes.size() ? count + 1 : count;
}

// Empty when the lines are the bytes cut at their line ends: Windows-1252 gives every byte
// one character, so nothing may be lost, added or replaced but the line ends themselves.
inline QString statementFault(const QByteArray &bytes)
{
    const QStringList lines = tk::Memo::decodeLines(bytes);
    if (lines.size() != lineCount(bytes))
        return QStringLiteral("%1 lines instead of %2").arg(lines.size()).arg(lineCount(bytes));
    qsizetype characters = 0;
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            return QStringLiteral("a line still holds a line end");
        if (line.contains(QChar::ReplacementCharacter))
            return QStringLiteral("a byte was replaced instead of decoded");
        characters += line.size();
    }
    const qsizetype lineEnds = bytes.count('\r') + bytes.count('\n');
    if (characters + lineEnds != bytes.size())
        return QStringLiteral("%1 characters for %2 bytes of text")
            .arg(characters)
            .arg(bytes.size() - lineEnds);
    return {};
}

} // namespace oracle
