// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/SettingsFile.h"

#include "toolkit/RegularFile.h"
#include "toolkit/TextCodec.h"

#include <QFileInfo>

namespace tk {

namespace {

// Text holds no control characters but tabs, line ends and form feeds: anything else is a
// binary file, or a spoilt text, whose values cannot be trusted.
bool isText(const QByteArray &bytes)
{
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if ((code < 0x20 && code != '\t' && code != '\n' && code != '\r' && code != '\f') ||
            code == 0x7F)
            return false;
    }
    return true;
}

bool isComment(const QString &line)
{
    return line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'));
}

} // namespace

SettingsFile SettingsFile::refused(const QString &why)
{
    SettingsFile none;
    none.complaint_ = why;
    return none;
}

SettingsFile SettingsFile::read(const QString &fileName)
{
    RegularFile file(fileName);
    if (!file.isOpen()) {
        const QFileInfo info(fileName);
        if (!info.exists())
            return {};
        if (!info.isFile())
            return refused(QStringLiteral("ce n'est pas un fichier ordinaire"));
        return refused(QStringLiteral("illisible"));
    }
    const QString tooLarge = QStringLiteral("plus de %1 octets").arg(largestFile);
    if (file.size() > largestFile)
        return refused(tooLarge);
    // One byte past the largest tells a file that grew beyond it since it was opened.
    QByteArray bytes;
    if (!file.readUpTo(bytes, largestFile + 1))
        return refused(QStringLiteral("illisible"));
    if (bytes.size() > largestFile)
        return refused(tooLarge);
    return parse(bytes);
}

SettingsFile SettingsFile::parse(const QByteArray &bytes)
{
    if (!isText(bytes))
        return refused(QStringLiteral("ce n'est pas un fichier texte"));
    // Editors on other systems may start the file with a byte order mark.
    const QByteArray mark("\xEF\xBB\xBF");
    const QString text = decodeWindows1252(bytes.startsWith(mark) ? bytes.mid(mark.size()) : bytes);
    SettingsFile settings;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &raw : lines.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || isComment(line) || equals <= 0)
            continue;
        settings.values_.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return settings;
}

} // namespace tk
