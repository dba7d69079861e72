// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the hand-made sound and hostile bitmaps into a folder, one file each, as fuzz seeds.
//   make_hostile_bmps FOLDER
#include "tests/fuzz/HostileBitmaps.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

// Makes one file per case, named after it, and stops at the first failure, leaving the files
// already written; the exit code is 2 for wrong usage and 1 for a folder or file that cannot be
// written.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hostile_bmps FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_hostile_bmps: cannot make %s\n", argv[1]);
        return 1;
    }
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9]+"));
    for (const hostile::Case &c : hostile::cases()) {
        // "1-bit, 1 wide, 200 million rows" becomes "1-bit-1-wide-200-million-rows.bmp"; names
        // that differ only in the replaced characters would overwrite each other.
        const QString name = QString(c.name).replace(unsafe, QStringLiteral("-")) + ".bmp";
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(c.bytes) != c.bytes.size()) {
            std::fprintf(stderr, "make_hostile_bmps: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
