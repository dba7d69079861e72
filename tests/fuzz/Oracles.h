#pragma once
// What must hold for any bytes given to the picture and statement decoders. The fuzz targets
// abort on a broken rule; the regression tests check the inputs that once broke one.

#include "toolkit/Error.h"
#include "toolkit/Image.h"
#include "toolkit/Memo.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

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

// Empty when the bytes give a picture, or the toolkit's error, the same way twice; otherwise
// what went wrong. Pixels the file does not hold would come from uninitialised memory and
// differ from one decode to the next: the pupil would see garbage.
inline QString bitmapFault(const QByteArray &bytes)
{
    const QImage first = decodeOrNull(bytes);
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
