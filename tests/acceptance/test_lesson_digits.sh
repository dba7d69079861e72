#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The pupil does what the lesson asks: with the mouse, lights the digits 0 to 9
# one after the other by ticking and unticking boxes, and each time the display
# window shows that digit, pixel for pixel the segment pictures. Then a picture
# file goes missing: the next tick brings the error box titled "LUCIMAL" (stop
# icon, OK), which blocks the lesson until Enter closes it, and the lesson goes
# on once the file is back.
# shellcheck source=SCRIPTDIR/pupil.sh
source "$(dirname "$0")/pupil.sh"

pupil_begin
pupil_start_program

# "Comment éclairer ?" is at (0, 95), 185 x 126 in the main menu.
pupil_click "$main" 92 158
lesson=$(x_wait_window "Agir sur les segments" 5) || harness_fail "\"Comment éclairer ?\" did not open the lesson"
display=$(x_wait_window "Afficheur" 5) || harness_fail "the lesson did not bring the display window"
x_wait_active "$lesson" 5 || harness_fail "the lesson is not in front"
expect_digit "$display" 0 "the lesson just opened"

# Box k stands for segment k at these places of the group box, itself at (8, 8).
box_x=(58 98 98 58 18 18 58 162)
box_y=(22 56 123 150 120 59 93 149)
tick() { # segment: a click on the box itself
    pupil_click "$lesson" $((8 + box_x[$1] + 7)) $((8 + box_y[$1] + 8))
}

# The segments of the digits 0 to 9 (bit i lights segment i).
digit_codes=(63 6 91 79 102 109 125 7 127 111)
ticked=0
for digit in 0 1 2 3 4 5 6 7 8 9; do
    want=${digit_codes[digit]}
    for s in 0 1 2 3 4 5 6 7; do
        (((ticked ^ want) >> s & 1)) && tick "$s"
    done
    ticked=$want
    expect_digit "$display" "$want" "the boxes of the digit $digit ticked"
done

# The digit 9 and its point: the lesson as the documentation shows it.
tick 7
expect_digit "$display" 239 "the point ticked after the digit 9"
x_wait_painted "$lesson" 5 || true
x_wait_painted "$display" 5 || true
# Both windows with their frames, as they stand side by side on the screen.
x_screenshot "$tmp/screen.png" || harness_fail "cannot take the screen's picture"
convert "$tmp/screen.png" -crop 800x640+0+0 +repage -strip -define png:exclude-chunks=date,time \
    "png:$shots/lesson.png" ||
    harness_fail "cannot keep the lesson's picture"

# The middle bar's lit picture goes missing: unticking the point reloads all
# eight segments, the point first, then the middle bar, which fails.
rm "$work/1.BMP"
tick 7
box=$(wait_error_box 5) || harness_fail "a missing 1.BMP brought no error box titled LUCIMAL"
read -r ok_x ok_y <<<"$(error_box_ok_button "$box")"
[[ -n ${ok_y:-} ]] || exit 1
x_wait_active "$box" 5 || harness_fail "the error box does not have the focus"
pupil_keep_shot error-box "$box"
# The point was redrawn before the failure; nothing else changed.
expect_digit "$display" 111 "after the failed load of 1.BMP"

# The box is modal: a click on the lesson's box 4 does nothing.
tick 4
sleep 0.3
pupil_window_shown "$box" || harness_fail "a click on the lesson closed the error box"
x_key Return
x_wait_gone "$box" 5 || harness_fail "Enter did not close the error box"
expect_digit "$display" 111 "the error box closed (the click behind it did nothing)"

# The program goes on: the file is back, and the next tick draws all eight.
cp "$data/1.BMP" "$work/"
x_wait_active "$lesson" 5 || x_focus "$lesson" || harness_fail "the lesson does not get the focus back"
tick 3
expect_digit "$display" 103 "box 3 unticked once 1.BMP is back"
wait_error_box 1 >/dev/null && harness_fail "an error box came with 1.BMP in place"

# The same failure in the middle of the cycle, again closed with the mouse on OK.
rm "$work/1v.BMP"
tick 1
box=$(wait_error_box 5) || harness_fail "a missing 1v.BMP brought no error box"
read -r ok_x ok_y <<<"$(error_box_ok_button "$box")"
[[ -n ${ok_y:-} ]] || exit 1
pupil_click "$box" "$ok_x" "$ok_y"
x_wait_gone "$box" 5 || harness_fail "a click on OK did not close the error box"
cp "$data/1v.BMP" "$work/"

# "&Fermer" (288, 64, 153 x 65) hides the lesson and the display window.
x_wait_active "$lesson" 5 || x_focus "$lesson" || true
pupil_click "$lesson" 364 96
x_wait_gone "$lesson" 5 || harness_fail "\"Fermer\" did not close the lesson"
x_wait_gone "$display" 5 || harness_fail "closing the lesson left the display window shown"

pupil_quit
echo "PASS: the pupil lights the digits 0 to 9; a missing picture is reported and the lesson goes on"
