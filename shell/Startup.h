// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's start: the application title, the seven windows in their order, the loop.
namespace startup {

// Creates every window, hidden, in the order the program relies on.
void createWindows();
// Title, French texts for the toolkit's own dialogs, windows, then the event loop.
int run();

} // namespace startup
