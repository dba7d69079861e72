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
# underline (tests/e2e/printed_report.py).
# shellcheck source=SCRIPTDIR/print_setting.sh
source "$(dirname "$0")/print_setting.sh"
# shellcheck source=SCRIPTDIR/../harness/cups.sh
source "$source_dir/tests/harness/cups.sh"

for cmd in pdftotext pdftoppm python3; do
    command -v "$cmd" >/dev/null || { echo "FAIL: $cmd is missing (packaging/test-deps.txt)" >&2; exit 1; }
done
setting_begin # its cleanup stops cupsd too
sed -i 's/^impressions=non$/impressions=oui/' "$conf"
cups_start || harness_fail "cannot start the private cupsd"
cups_add_pdf_queue lucimal-grades || harness_fail "cannot add the cups-pdf queue"

setting_start_program
shot=$t/main.png
x_screenshot "$shot" "$main" || harness_fail "cannot take the main menu's picture"
area_is_ground "$shot" "${impressions[@]}" "0 0 255" && harness_fail "\"Impressions\" is not shown"

# The place of a control's centre: left top width height.
centre() { echo $(($1 + $3 / 2)) $(($2 + $4 / 2)); }

# open_exercise N: the main menu's button of exercise N; sets $prog.
exercise_buttons=("0 0 186 96" "185 0 241 96" "425 0 191 96" "424 96 191 121")
open_exercise() {
    x_focus "$main" || true
    # shellcheck disable=SC2046
    x_click_at "$main" $(centre ${exercise_buttons[$1 - 1]})
    prog=$(x_wait_window "Cycle avec temporisations" 10) || harness_fail "exercise $1 did not open the programmer"
    x_wait_active "$prog" 5 || x_focus "$prog" || harness_fail "the programmer is not in front"
}

# type_into X Y TEXT: a click into the programmer's field at (X, Y), its text replaced.
type_into() {
    x_click_at "$prog" "$1" "$2"
    x_key ctrl+a
    x_type "$3"
}
# set_step K VALUE DELAY, set_steps N: the programmer's fields, where the window puts them
# (step k's value at 48, 28 + 64(k-1), its delay at 128, 64 + 64(k-1), the count at 264, 48).
set_step() {
    type_into 80 $((44 + 64 * ($1 - 1))) "$2"
    type_into 150 $((78 + 64 * ($1 - 1))) "$3"
}
set_steps() { type_into 290 64 "$1"; }

# print_report NAME OPENER-ID X Y: clicks the print button at (X, Y) of its window, then
# "Imprimer" in the dialog, gives the name and keeps the PDF as $t/NAME.pdf; the dialog is
# closed again.
name="Zoe Martin 0123456789"
print_report() {
    local before job pdf dialog box
    before=$(awk '{ id = $3 } END { print id }' "$CUPS_DIR/log/page_log" 2>/dev/null)
    x_click_at "$2" "$3" "$4"
    dialog=$(x_wait_window "Impression des cycles créés" 10) || harness_fail "$1: the print dialog did not open"
    x_wait_active "$dialog" 5 || harness_fail "$1: the print dialog is not in front"
    # shellcheck disable=SC2046
    x_click_at "$dialog" $(centre 192 312 153 73)
    box=$(x_wait_window "Saisie du nom" 10) || harness_fail "$1: \"Imprimer\" did not ask for the name"
    x_wait_active "$box" 5 || harness_fail "$1: the name prompt is not in front"
    x_type "$name"
    x_key Return
    local deadline=$((SECONDS + 60))
    until job=$(awk '$6 == "total" { id = $3 } END { print id }' "$CUPS_DIR/log/page_log" 2>/dev/null) &&
        [[ -n $job && $job != "$before" ]]; do
        ((SECONDS < deadline)) || harness_fail "$1: no job printed"
        sleep 0.2
    done
    pdf=$(cups_wait_pdf 60 "*job_${job}*") || harness_fail "$1: job $job did not come out of cups-pdf"
    mv "$pdf" "$t/$1.pdf"
    x_wait_active "$dialog" 5 || x_focus "$dialog" || true
    x_key alt+f
    x_wait_gone "$dialog" 5 || harness_fail "$1: Alt+F did not close the print dialog"
}

# check_report NAME HEADER-STYLE: the PDF against the lines on standard input, after the date
# and name lines (drawn in HEADER-STYLE).
check_report() {
    {
        echo "$2 5 2 Le $(date +%-d-%-m-%Y)"
        echo "$2 5 3 Nom Prénom Classe : $name"
        cat
    } >"$t/$1.expected"
    python3 "$source_dir/tests/e2e/printed_report.py" "$t/$1.pdf" "$t/$1.expected" ||
        harness_fail "$1: the printed report is not the one expected"
}

# Exercise 3 done wrong: two steps of 1 s, the values 5 then 7, neither 0 nor 91. The first
# report of the run: its header has no style; the two wrong values are underlined. The digits
# of its bold lines are those of its title and step labels, which the check reads them by.
open_exercise 3
set_step 1 5 1
set_step 2 7 1
set_steps 2
x_key Tab
# shellcheck disable=SC2046
print_report exercise3 "$prog" $(centre "${imprimer_resultats[@]}")
check_report exercise3 R <<'EOF'
B 5 5 Lucimal : exercice 3
B 10 7 Nombre d'étapes = 2
B 5 8 Etape 1
U 10 9 Valeur = 5
B 10 10 temporisation = 1
B 5 11 Etape 2
U 10 12 Valeur = 7
B 10 13 temporisation = 1
B 5 20 Nombre d'erreurs = 2
EOF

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
cups_stop
echo "PASS: the print setting on: both print buttons print graded reports"
