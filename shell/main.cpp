// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CommandLine.h"
#include "shell/Startup.h"
#include "toolkit/DisplayConnection.h"
#include "toolkit/DisplayDepth.h"
#include "toolkit/DrawingThreads.h"
#include "toolkit/FontPreparation.h"
#include "toolkit/ScreenScale.h"
#include "toolkit/WindowManager.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Read before Qt connects to the display, which --help and --version do not need.
    const startup::CommandLine commandLine(argc, argv);
    if (const std::optional<int> status = commandLine.answer())
        return *status;
    tk::wm::preferX11UnderWayland();
    tk::prepareDisplayConnection();
    if (const std::optional<int> status = commandLine.checkDisplay())
        return *status;
    tk::keepScaleDrawable();
    tk::FontPreparation fonts;
    QApplication qt(argc, argv);
    fonts.finish();
    // No window could be drawn there, and no box could say so.
    if (!tk::displayCanBeDrawnOn()) {
        std::fprintf(stderr, "%s\n", qPrintable(tk::undrawableDisplayMessage()));
        return 1;
    }
    // Without one, the first large fill would wait for ever for a thread that never starts.
    if (tk::keepDrawingThreads() == 0) {
        std::fprintf(stderr, "%s\n", qPrintable(tk::noThreadMessage()));
        return 1;
    }
    return startup::run();
}
