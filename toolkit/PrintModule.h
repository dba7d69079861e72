// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace tk {

class PrintBackend;

// Qt's print support, in a module of its own that is opened when a first print starts rather
// than when the program starts (toolkit/printsupport/). It is looked for at absolute places
// only, taken from where the executable itself is: never in the current folder (the data
// folder pupils may write to) nor anywhere the environment names.
class PrintModule
{
public:
    // The backend, the module opened on the first call; raises the French error when it cannot
    // be opened, and tries again on the next call. On the user-interface thread.
    static PrintBackend &backend();

    // Beside the executable (the build tree, a test's folder), then where the installation
    // puts it relative to the executable; empty when the executable's place is unknown.
    static QStringList places();

    struct Opened
    {
        PrintBackend *backend = nullptr;
        QString failure; // why it could not be opened, for the log
    };
    // Opens the first of the places that exists; a relative place is never tried.
    static Opened open(const QStringList &places);

    static QString cannotLoad();
};

} // namespace tk
