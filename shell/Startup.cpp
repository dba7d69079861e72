// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/Startup.h"

#include "cycle/U_prog.h"
#include "display/U_simul.h"
#include "lesson/U_manuel.h"
#include "printing/U_imp.h"
#include "resources/artwork/Artwork.h"
#include "shell/TeacherSettings.h"
#include "shell/U_about.h"
#include "shell/U_une.h"
#include "statement/U_enonce.h"
#include "toolkit/Application.h"

namespace startup {

// Brings the program up: run() readies the one application object, names it, creates the windows,
// applies the teacher's print setting to two buttons and returns the event loop's result. The
// order matters, because showPrintButtons() reaches through F_une and F_Prog, which have to exist
// by then.
void createWindows()
{
    tk::Application &application = tk::Application::instance();
    application.setIcon(art::programIcon());
    application.createForm(F_une);
    application.createForm(F_manuel);
    application.createForm(F_Prog);
    application.createForm(F_simul);
    application.createForm(F_Enonce);
    application.createForm(F_imp);
    application.createForm(AboutBox);
}

void showPrintButtons(bool shown)
{
    F_une->SpeedButton7->setVisible(shown);
    F_Prog->SpeedButton2->setVisible(shown);
}

int run()
{
    tk::Application &application = tk::Application::instance();
    application.prepare();
    application.setTitle(QStringLiteral("LUCIMAL"));
    application.setDesktopEntry(QStringLiteral("fr.quorvin.lucimal"));
    createWindows();
    // Applied before the loop starts, so both buttons have their visibility settled when run()
    // begins handling events.
    showPrintButtons(teacher::printButtonsShown(teacher::settingsFile()));
    return application.run();
}

} // namespace startup
