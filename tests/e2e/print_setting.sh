# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the tests of the teacher's print setting share: the program installed under a
# private prefix (a copy with no /etc/lucimal, which reads PREFIX/etc/lucimal/lucimal.conf),
# started from its data folder in a private X server; the places of the two print buttons;
# a report printed through a private cupsd (tests/harness/cups.sh) and checked.
#
#   source "$(dirname "$0")/print_setting.sh"
#   setting_begin                  # X server, cleanup trap, $t, $prefix, $conf
#   setting_start_program [DIR]    # $app, $main (maximised, focused, painted)
#   print_buttons_shown            # both drawn
#   print_exercise3_done_wrong     # printed, read back from its PDF, checked
#   setting_quit
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

# "Impressions" in the main menu, "Imprimer résultats" in the cycle programmer (client
# pixels: left top width height).
impressions=(209 400 191 65)
imprimer_resultats=(216 447 161 35)

setting_begin() {
    [[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }
    harness_cleanup_on_exit
    t=$(harness_tmpdir)
    prefix=$t/prefix
    timeout 120 cmake --install "$build_dir" --prefix "$prefix" >"$t/install.log" 2>&1 || {
        tail -n 20 "$t/install.log" >&2
        harness_fail "cmake --install failed"
    }
    conf=$prefix/etc/lucimal/lucimal.conf
    [[ -f $conf ]] || harness_fail "the install has no etc/lucimal/lucimal.conf"
    grep -qx 'impressions=non' "$conf" || harness_fail "the shipped lucimal.conf does not say impressions=non"
    xserver_start || harness_fail "cannot start the X server"
}

# setting_start_program [DIR]: starts the installed program in DIR (its data folder by
# default) and waits for the main menu; sets $app and $main.
setting_start_program() {
    harness_spawn "${1:-$prefix/share/lucimal}" "$prefix/bin/lucimal"
    app=$HARNESS_PID
    main=$(x_wait_window LUCIMAL 20) || harness_fail "the main menu LUCIMAL did not appear"
    x_wait_maximised "$main" 5 || harness_fail "the main menu is not maximised"
    x_wait_active "$main" 5 || x_focus "$main" || harness_fail "the main menu does not get the focus"
    x_wait_painted "$main" 5 || true
}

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

# print_buttons_shown: both print buttons are drawn, "Impressions" in the main menu now and
# "Imprimer résultats" in the cycle programmer of any exercise, which is closed again.
print_buttons_shown() {
    local shot=$t/shown.png
    x_screenshot "$shot" "$main" || harness_fail "cannot take the main menu's picture"
    area_is_ground "$shot" "${impressions[@]}" "0 0 255" && harness_fail "\"Impressions\" is not shown"
    open_exercise 1
    x_wait_painted "$prog" 5 || true
    x_screenshot "$shot" "$prog" || harness_fail "cannot take the programmer's picture"
    area_is_ground "$shot" "${imprimer_resultats[@]}" "0 255 255" &&
        harness_fail "\"Imprimer résultats\" is not shown"
    x_key alt+f
    x_wait_gone "$prog" 5 || harness_fail "Alt+F did not close the cycle programmer"
}

# print_exercise3_done_wrong: exercise 3 done wrong, two steps of 1 s, the values 5 then 7,
# neither 0 nor 91, printed by "Imprimer résultats" as the first report of the program's run:
# its header has no style, the two wrong values are underlined, two errors. The digits of its
# bold lines are those of its title and step labels, which the check reads them by.
print_exercise3_done_wrong() {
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
}

# setting_quit: Alt+Q from the main menu, exit status 0.
setting_quit() {
    x_focus "$main" || true
    x_key alt+q
    x_wait_exit "$app" 5
    local status=$?
    ((status == 0)) || harness_fail "the program ended with status $status"
}

# area_is_ground SHOT LEFT TOP WIDTH HEIGHT COLOUR: every pixel of the area is COLOUR
# ("R G B"): no button is drawn there.
area_is_ground() {
    local colours
    colours=$(convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off -depth 8 -unique-colors txt:- \
        2>/dev/null | grep -v '^#' | grep -o '([0-9]*,[0-9]*,[0-9]*)' | tr -d '()' | tr ',' ' ')
    [[ $colours == "$6" ]]
}
