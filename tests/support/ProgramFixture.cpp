// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/ProgramFixture.h"

#include "cycle/U_prog.h"
#include "display/SegmentDisplay.h"
#include "lesson/U_manuel.h"
#include "shell/Startup.h"
#include "shell/U_une.h"
#include "toolkit/Application.h"

// Sets up one test's program. The folder and the recorder, being members, are in place before this
// body runs; the shared globals outlive a fixture, so they go back to their start values before
// the windows are created.
ProgramFixture::ProgramFixture(Data data)
{
    if (data == Data::Shipped)
        folder.copyShippedData();
    exercice = 0;
    valeurmanuel = 0;
    valeur = 0;
    etape = 0;
    nbetapes = 0;
    boucle = false;
    allume.fill(false);
    tk::Application::instance().setTitle(QStringLiteral("LUCIMAL"));
    startup::createWindows();
}

ProgramFixture::~ProgramFixture()
{
    tk::Application::instance().destroyForms();
}
