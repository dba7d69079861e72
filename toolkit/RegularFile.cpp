// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/RegularFile.h"

#include "toolkit/RecentCache.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {

namespace {

// The bytes of a file's name: a window that reads the same few files at every click has each
// name encoded once, not at every reading.
QByteArray encodedName(const QString &fileName)
{
    thread_local RecentCache<QString, QByteArray, 8> recent;
    return recent.get(fileName, [&] { return QFile::encodeName(fileName); });
}

} // namespace

// A look at the name, one opening, the reading and the closing are all the calls made: a file
// may be read again many times a second.
RegularFile::RegularFile(const QString &fileName)
{
    const QByteArray path = encodedName(fileName);
    struct stat status = {};
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return;
    // Not blocking: should the name become a pipe after the look, opening it cannot hang.
    fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    size_ = status.st_size;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RegularFile::readUpTo(QByteArray &bytes, qint64 count)
{
    if (!isOpen())
        return false;
    qsizetype filled = bytes.size();
    if (count <= filled) {
        bytes.truncate(qsizetype(count));
        return true;
    }
    // Room for what the file held when opened and one byte more, to see its end in the same
    // call; a file that grew since gets more room, never more than asked for.
    bytes.resize(qsizetype(std::clamp<qint64>(size_ + 1, filled + 1, count)));
    while (filled < count) {
        if (filled == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(count, qint64(bytes.size()) * 2)));
        const ssize_t got = ::read(fd_, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            bytes.truncate(filled);
            return false;
        }
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return true;
}

std::optional<QByteArray> readRegularFile(const QString &fileName, qint64 largest)
{
    RegularFile file(fileName);
    if (!file.isOpen() || file.size() > largest)
        return std::nullopt;
    // One byte past the largest tells a file that grew beyond it since it was opened.
    QByteArray bytes;
    if (!file.readUpTo(bytes, largest + 1) || bytes.size() > largest)
        return std::nullopt;
    return bytes;
}

} // namespace tk
