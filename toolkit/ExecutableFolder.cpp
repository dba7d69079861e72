// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ExecutableFolder.h"

#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace tk {

// Strips the file name from the /proc/self/exe link; a failed read or a non-absolute target gives
// an empty string.
QString executableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    // readlink() writes no terminating null, so the length it returned bounds the text.
    const QString file = QString::fromLocal8Bit(path, length);
    return file.startsWith(QLatin1Char('/')) ? QFileInfo(file).path() : QString();
}

} // namespace tk
