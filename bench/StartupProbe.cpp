// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own start-up, reporting when its main window has first been painted.
#include "FirstFrame.h"

#include "shell/Startup.h"
#include "toolkit/DisplayConnection.h"
#include "toolkit/FontPreparation.h"

int main(int argc, char **argv)
{
    tk::prepareDisplayConnection();
    tk::FontPreparation fonts;
    FirstFrame application(argc, argv);
    fonts.finish();
    return startup::run();
}
