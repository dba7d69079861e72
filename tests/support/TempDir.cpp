// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

// Moves the process into a temporary folder and back again. The old path is read before the move,
// and the destructor returns to it before the folder is deleted.
TempDir::TempDir() : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
}

TempDir::~TempDir()
{
    QDir::setCurrent(previous_);
}

// QFile::copy does not overwrite: a file a test has already written under a shipped name stays as
// it is.
void TempDir::copyShippedData()
{
    const QDir data(QStringLiteral(LUCIMAL_DATA_DIR));
    for (const QString &name : data.entryList(QDir::Files))
        QFile::copy(data.filePath(name), QDir(path()).filePath(name));
}

void TempDir::write(const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(path()).filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// The size counts from the start of the file, so one smaller than the bytes cuts them short.
void TempDir::writeWithHole(const QString &name, const QByteArray &bytes, qint64 size)
{
    write(name, bytes);
    QFile(QDir(path()).filePath(name)).resize(size);
}

void TempDir::remove(const QString &name)
{
    QFile::remove(QDir(path()).filePath(name));
}

QByteArray TempDir::shippedFile(const QString &name)
{
    QFile file(QDir(QStringLiteral(LUCIMAL_DATA_DIR)).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
