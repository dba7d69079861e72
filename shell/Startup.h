// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's start: the application title, the seven windows in their order, the loop.
namespace startup {

// Creates every window, hidden, in the order the program relies on.
void createWindows();
// Shows or hides the main menu's "Impressions" and the cycle programmer's "Imprimer résultats",
// which the windows create hidden.
void showPrintButtons(bool shown);
// Title, French texts for the toolkit's own dialogs, windows, the teacher's settings, then the
// event loop.
int run();

} // namespace startup
