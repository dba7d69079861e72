#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The statement of each exercise, as the pupil reads it: from the main menu,
# "Exercice numéro N" brings the cycle programmer to the front, whose
# "&TRAVAIL A FAIRE" (clicked, or Alt+T) shows the window "Exercice N - Cycle
# temporisé" centred on the screen, in front and not modal, with a text of its
# own; "&Fermer", Alt+F or the close box hide it and leave the programmer
# open. Exercise 4 reads TRAV1.TXT, again at every click. A missing statement
# file brings the error box and no statement.
# shellcheck source=SCRIPTDIR/pupil.sh
source "$(dirname "$0")/pupil.sh"

pupil_begin
pupil_start_program

# The exercise buttons' centres in the main menu.
exercise_x=(93 305 520 519)
exercise_y=(48 48 48 156)

# text_of SHOT OUT: the text box of a statement's picture, above the bottom
# panel of 63 pixels and within the scroll bars, less the blinking text
# cursor, which stands before the first line's first letter.
text_of() {
    local w h
    read -r w h <<<"$(x_image_size "$1")"
    convert "$1" -crop "$((w - 24))x$((h - 63 - 24))+2+2" +repage \
        -fill white -draw 'rectangle 0,0 5,24' "$2" ||
        harness_fail "cannot cut the text box from $1"
}
same_picture() {
    [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]
}

# open_statement N: the statement window of exercise N, checked; prints its id.
open_statement() {
    local n=$1 id colours
    if ((n % 2)); then
        # "&TRAVAIL A FAIRE" is at (216, 202), 161 x 35 in the programmer.
        pupil_click "$prog" 296 219
    else
        x_key alt+t
    fi
    id=$(x_wait_window "Exercice $n - Cycle temporisé" 10) ||
        harness_fail "exercise $n: no window \"Exercice $n - Cycle temporisé\""
    x_wait_active "$id" 5 || harness_fail "exercise $n: the statement is not in front"
    pupil_centred "$id" || harness_fail "exercise $n: the statement is not centred on the screen"
    [[ $(x_window_state "$id") != *_NET_WM_STATE_MODAL* ]] || harness_fail "exercise $n: the statement is modal"
    x_wait_painted "$id" 5 || true
    x_screenshot "$tmp/statement-$n.png" "$id" || harness_fail "cannot grab the statement"
    text_of "$tmp/statement-$n.png" "$tmp/text-$n.png"
    colours=$(convert "$tmp/text-$n.png" -format %k info:)
    ((colours > 2)) || harness_fail "exercise $n: the statement shows no text"
    echo "$id"
}

for n in 1 2 3 4; do
    pupil_raise_main
    pupil_click "$main" "${exercise_x[n - 1]}" "${exercise_y[n - 1]}"
    prog=$(x_wait_window "Cycle avec temporisations" 10) ||
        harness_fail "\"Exercice numéro $n\" did not show the cycle programmer"
    x_wait_active "$prog" 5 || harness_fail "\"Exercice numéro $n\" did not bring the programmer to the front"
    statement=$(open_statement "$n") || exit 1
    for ((m = 1; m < n; m++)); do
        same_picture "$tmp/text-$m.png" "$tmp/text-$n.png" &&
            harness_fail "exercise $n shows the same statement as exercise $m"
    done
    case $n in
    1)
        pupil_keep_shot statement "$statement"
        # "&Fermer" is at (120, 13), 121 x 42 in the bottom panel.
        read -r _ _ _ h <<<"$(x_window_geometry "$statement")"
        pupil_click "$statement" 180 $((h - 63 + 34))
        ;;
    2) x_key alt+f ;;
    3) continue ;; # left open: exercise 4 fills the same window
    4)
        # Exercise 4's own file is read again at the next click.
        cp "$work/TRAV11.TXT" "$work/TRAV1.TXT"
        x_focus "$prog" || harness_fail "cannot bring the programmer to the front"
        statement=$(open_statement 4) || exit 1
        same_picture "$tmp/text-1.png" "$tmp/text-4.png" ||
            harness_fail "exercise 4 does not show the text of TRAV1.TXT as it now is"
        pupil_click_close_box "$statement"
        ;;
    esac
    x_wait_gone "$statement" 5 || harness_fail "exercise $n: the statement window did not close"
    pupil_window_shown "$prog" || harness_fail "exercise $n: closing the statement closed the programmer"
done

# A statement file gone: the error box, and no statement window; the program
# goes on and shows the statement once the file is back.
rm "$work/TRAV13.TXT"
pupil_raise_main
pupil_click "$main" "${exercise_x[2]}" "${exercise_y[2]}"
x_wait_active "$prog" 5 || harness_fail "\"Exercice numéro 3\" did not bring the programmer to the front"
x_key alt+t
box=$(wait_error_box 5) || harness_fail "a missing TRAV13.TXT brought no error box titled LUCIMAL"
error_box_ok_button "$box" >/dev/null || exit 1
x_key Return
x_wait_gone "$box" 5 || harness_fail "Enter did not close the error box"
x_wait_window "Exercice 3 - Cycle temporisé" 1 >/dev/null 2>&1 &&
    harness_fail "the statement window opened although TRAV13.TXT is missing"
cp "$data/TRAV13.TXT" "$work/"
x_wait_active "$prog" 5 || x_focus "$prog" || harness_fail "the programmer does not get the focus back"
cp "$tmp/text-3.png" "$tmp/text-3-before.png"
statement=$(open_statement 3) || exit 1
same_picture "$tmp/text-3-before.png" "$tmp/text-3.png" ||
    harness_fail "exercise 3's statement, its file back, differs from what it showed before"

pupil_quit
echo "PASS: the statement of each exercise; a missing one is reported"
