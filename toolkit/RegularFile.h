// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tk {

// A regular file of the current directory opened for reading, closed when it goes. A folder, a
// pipe or a device of that name is not opened: reading it would fail, block or never end.
class RegularFile
{
public:
    explicit RegularFile(const QString &fileName);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The size the file had when it was opened.
    qint64 size() const { return size_; }
    // Reads on from where the reading stopped until bytes holds count bytes or the file ends;
    // bytes beyond count already held are dropped. False when the system fails the reading.
    bool readUpTo(QByteArray &bytes, qint64 count);

private:
    int fd_ = -1;
    qint64 size_ = 0;
};

// The whole content of the regular file of that name, or nothing when there is none, it cannot
// be read, or it holds more than largest bytes: such a file is refused before it is read.
std::optional<QByteArray> readRegularFile(const QString &fileName, qint64 largest);

} // namespace tk
