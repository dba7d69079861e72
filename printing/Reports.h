// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The bodies of the four exercises' reports, drawn under the page header with the grid and
// styles the print dialog has set up. Exercises 1 to 3 grade each entry against the expected
// answers: a wrong entry is underlined and counted.
namespace reports {

void exercice1();
void exercice2();
void exercice3();
void exercice4();

} // namespace reports
