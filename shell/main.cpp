// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/Startup.h"
#include "toolkit/DisplayConnection.h"
#include "toolkit/FontPreparation.h"
#include "toolkit/WindowManager.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    tk::wm::preferX11UnderWayland();
    tk::prepareDisplayConnection();
    tk::FontPreparation fonts;
    QApplication qt(argc, argv);
    fonts.finish();
    return startup::run();
}
