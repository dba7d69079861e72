// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CommandLine.h"
#include "shell/Startup.h"
#include "toolkit/DisplayConnection.h"
#include "toolkit/FontPreparation.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Read before Qt connects to the display, which --help and --version do not need.
    const startup::CommandLine commandLine(argc, argv);
    if (const std::optional<int> status = commandLine.answer())
        return *status;
    tk::prepareDisplayConnection();
    if (const std::optional<int> status = commandLine.checkDisplay())
        return *status;
    tk::FontPreparation fonts;
    QApplication qt(argc, argv);
    fonts.finish();
    return startup::run();
}
