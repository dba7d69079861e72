// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace tk {

// A small text file of "key=value" lines that an administrator writes: blanks around the key
// and the value do not count, a line that starts with "#" or ";" is a comment, and a key given
// twice keeps its last value. It is read whole, once, with the statements' bounded and
// non-blocking reading; a file that cannot serve gives no values at all, never half of them.
class SettingsFile
{
public:
    // A settings file is a few lines; a larger one is no settings file.
    static constexpr qint64 largestFile = 64 * 1024;

    // A missing file gives no values and no complaint; a folder, a pipe, an unreadable, too
    // large or binary file gives no values and says why in complaint().
    static SettingsFile read(const QString &fileName);
    // The values of a file's bytes, or none with a complaint when they are not text.
    static SettingsFile parse(const QByteArray &bytes);

    QString value(const QString &key) const { return values_.value(key); }
    // Why the file was refused, for the error output; empty when it was read or missing.
    QString complaint() const { return complaint_; }

private:
    static SettingsFile refused(const QString &why);

    QMap<QString, QString> values_;
    QString complaint_;
};

} // namespace tk
