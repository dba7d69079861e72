// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh working directory for one test: the program reads its files by bare name from the
// current directory, so tests put exactly the files they want there.
class TempDir
{
public:
    TempDir();
    ~TempDir();

    QString path() const { return dir_.path(); }
    // Copies the shipped data files (segment pictures, statements) in.
    void copyShippedData();
    void write(const QString &name, const QByteArray &bytes);
    // Writes the bytes, then makes the file `size` bytes long with a hole: the disk holds only
    // the bytes, and reading the rest gives zeros.
    void writeWithHole(const QString &name, const QByteArray &bytes, qint64 size);
    void remove(const QString &name);
    static QByteArray shippedFile(const QString &name);

private:
    QTemporaryDir dir_;
    QString previous_;
};
