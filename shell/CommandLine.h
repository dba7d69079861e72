// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/PlatformOptions.h"

#include <QString>
#include <optional>

namespace startup {

// The program's command line, read before the application object exists: --help and
// --version answer without a display, Qt's own options are left to Qt, and any other argument
// is refused rather than ignored.
class CommandLine
{
public:
    CommandLine(int argc, char **argv);

    // What the command line answers by itself, before any window: prints the usage or the
    // version (status 0) or the argument it refuses (status 2). Nothing when the windows open.
    std::optional<int> answer() const;
    // Prints that no graphical display can be opened, with status 1; nothing when one can.
    std::optional<int> checkDisplay() const;

    static QString usage();
    static QString version();

private:
    enum class Request
    {
        OpenWindows,
        Help,
        Version,
        Refuse
    };

    void read(const QStringList &arguments);
    void refuse(const QString &reason);

    Request request_ = Request::OpenWindows;
    QString refusal_;
    tk::PlatformOptions platform_;
};

} // namespace startup
