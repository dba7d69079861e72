#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The teacher's print setting on (impressions=oui in the installed lucimal.conf), with the real
# program installed under a prefix, a private cupsd and its cups-pdf queue. Each print button
# is pressed by a click at its place on the screen:
#  - exercise 3 done wrong, "Imprimer résultats": the report of exercise 3, its two wrong
#    values underlined and "Nombre d'erreurs = 2";
#  - exercise 2 done right, "Imprimer résultats": exercise 2 preselected, no line underlined,
#    "Nombre d'erreurs = 0";
#  - exercise 4 chosen in the main menu, then "Impressions": the dialog keeps exercise 2, whose
#    report prints again.
# Each report is read back from its PDF: every line's text, its place on the grid and its
# underline (tests/e2e/printed_report.py). Then a screen reader presses both buttons through
# AT-SPI (tests/e2e/print_buttons_reader.py).
# shellcheck source=SCRIPTDIR/print_setting.sh
source "$(dirname "$0")/print_setting.sh"
# shellcheck source=SCRIPTDIR/../harness/cups.sh
source "$source_dir/tests/harness/cups.sh"
# shellcheck source=SCRIPTDIR/../harness/atspi.sh
source "$source_dir/tests/harness/atspi.sh"

for cmd in pdftocairo python3; do
    command -v "$cmd" >/dev/null || { echo "FAIL: $cmd is missing (packaging/test-deps.txt)" >&2; exit 1; }
done
setting_begin # its cleanup stops cupsd too
sed -i 's/^impressions=non$/impressions=oui/' "$conf"
cups_start || harness_fail "cannot start the private cupsd"
cups_add_pdf_queue lucimal-grades || harness_fail "cannot add the cups-pdf queue"

setting_start_program
print_buttons_shown

# Exercise 3 done wrong, from "Imprimer résultats".
print_exercise3_done_wrong

# Exercise 2 done right: the digits 5, 6, 7, 8, one second each, in four steps; later reports
# have their header in the normal style, bold, so the name teaches every bold digit.
exercise2() {
    cat <<'EOF'
B 5 5 Lucimal : exercice 2
B 5 7 Etape 1
B 10 8 Valeur = 109
B 10 9 temporisation = 1
B 5 10 Etape 2
B 10 11 Valeur = 125
B 10 12 temporisation = 1
B 5 13 Etape 3
B 10 14 Valeur = 39
B 10 15 temporisation = 1
B 5 16 Etape 4
B 10 17 Valeur = 127
B 10 18 temporisation = 1
B 5 26 Nombre d'erreurs = 0
EOF
}
open_exercise 2
set_steps 4
set_step 1 109 1
set_step 2 125 1
set_step 3 39 1
set_step 4 127 1
x_key Tab
# shellcheck disable=SC2046
print_report exercise2 "$prog" $(centre "${imprimer_resultats[@]}")
check_report exercise2 B < <(exercise2)

# The main menu's button keeps the dialog's last exercise, whatever exercise was chosen since.
open_exercise 4
x_focus "$main" || harness_fail "the main menu does not come to the front"
# shellcheck disable=SC2046
print_report impressions "$main" $(centre "${impressions[@]}")
check_report impressions B < <(exercise2)

setting_quit

# A screen reader presses both, and is told Alt+I as the key of "Impressions".
atspi_start || harness_fail "cannot start the accessibility bus"
HARNESS_ACCESSIBLE=1 setting_start_program
atspi_python "$source_dir/tests/e2e/print_buttons_reader.py" || harness_fail "the screen reader's way to the print buttons failed"
setting_quit
cups_stop
echo "PASS: the print setting on: both print buttons print graded reports"
