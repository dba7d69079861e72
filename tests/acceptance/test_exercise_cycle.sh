#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Exercise 1 as the pupil does it: opens it from the main menu, types the cycle
# of the statement (the digits 0, 1, 2, 3, one second each) with the mouse and
# the keyboard, and runs it once: the display shows the four digits in turn,
# each about a second, the value field of the step shown is red, and the last
# digit stays. Then, on two steps in a loop (Alt+B), the cycle comes back to
# step 1 until Alt+S stops it where it is; "Eteindre segments" switches the
# display off; and "&Quitter" in the main menu ends the program while a loop
# runs and the lesson is open too.
# shellcheck source=SCRIPTDIR/pupil.sh
source "$(dirname "$0")/pupil.sh"

pupil_begin
pupil_start_program

# "Exercice numéro 1" is at (0, 0), 186 x 96 in the main menu.
pupil_click "$main" 93 48
prog=$(x_wait_window "Cycle avec temporisations" 10) ||
    harness_fail "\"Exercice numéro 1\" did not open the cycle programmer"
display=$(x_wait_window "Afficheur" 10) || harness_fail "the programmer did not bring the display window"
x_wait_active "$prog" 5 || x_focus "$prog" || harness_fail "the cycle programmer is not in front"
expect_digit "$display" 0 "the programmer just opened"

# Step k: its value field at (48, 28 + 64(k-1)), 73 x 32, and its delay field
# at (128, 64 + 64(k-1)), 65 x 28; the number of steps at (264, 48), 73 x 32.
value_y() { echo $((28 + 64 * ($1 - 1))); }
type_into() { # x y text: click into the field, replace its text
    pupil_click "$prog" "$1" "$2"
    x_key ctrl+a
    x_type "$3"
}
set_steps() { type_into 290 64 "$1"; }

cycle=(63 6 91 79)
for k in 1 2 3 4; do
    type_into 70 $(($(value_y "$k") + 16)) "${cycle[k - 1]}"
    type_into 150 $((64 * k + 14)) 1
done
set_steps 4
x_key Tab

# The steps whose value field is red in a picture of the programmer (read left
# of the arrows, in the rows that are shown).
red_steps() { # shot rows
    local k red=()
    for ((k = 1; k <= $2; k++)); do
        [[ $(x_pixel "$1" 100 $(($(value_y "$k") + 5))) == "255 0 0" ]] && red+=("$k")
    done
    echo "${red[*]}"
}

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# watch_run MS ROWS [UNTIL]: watches the display for MS milliseconds (or until
# the codes seen end with UNTIL) and fills codes[] and firsts[] (ms after the
# start, at the first picture) with each code shown, counted once two pictures
# in a row show it or once one picture is exactly its segment pictures, so that
# a picture taken while the window repaints is never taken for a step.
# Each step's highlight is checked while its code is shown, and one picture
# from inside each step must be, pixel for pixel, the segment pictures.
watch_run() {
    local ms=$1 rows=$2 until=${3:-} start shot code candidate="" candidate_t=0 last="" t n=0 step want
    start=$(now_ms)
    codes=() firsts=()
    while (($(now_ms) - start < ms)); do
        shot="$tmp/run-$n.png"
        n=$((n + 1))
        x_screenshot "$shot" "$display" || harness_fail "cannot grab the display window"
        t=$(($(now_ms) - start))
        code=$(shown_code "$shot")
        if [[ $code != "$candidate" ]]; then
            candidate=$code candidate_t=$t
            # A picture that is, pixel for pixel, the segment pictures of its code was not
            # taken while the window repainted: it counts at once, so that a busy machine
            # taking few pictures a second still sees every one-second step.
            if ((code < 0)) || [[ $code == "$last" ]] || ! digit_matches "$shot" "$code"; then
                continue
            fi
        fi
        [[ $code == "$last" || $code == -1 ]] && continue
        codes+=("$code")
        firsts+=("$candidate_t")
        last=$code
        ((code == 0)) && continue
        digit_matches "$shot" "$code" ||
            harness_fail "code $code is shown with other pixels than the segment pictures"
        # The highlight, if the display still shows this code once the
        # programmer's picture is taken.
        x_screenshot "$tmp/prog-now.png" "$prog" || harness_fail "cannot grab the programmer"
        x_screenshot "$shot" "$display" || harness_fail "cannot grab the display window"
        if [[ $(shown_code "$shot") == "$code" ]]; then
            step=$(step_of "$code")
            want=$(red_steps "$tmp/prog-now.png" "$rows")
            [[ $want == "$step" ]] ||
                harness_fail "while step $step (code $code) is shown, the red value fields are [$want]"
        fi
        [[ -n $until && " ${codes[*]}" == *" $until" ]] && return 0
    done
    [[ -z $until ]] || harness_fail "the display showed [${codes[*]}], never ending with [$until]"
}
step_of() { # code: its step in the cycle
    local k
    for k in 1 2 3 4; do
        [[ ${cycle[k - 1]} == "$1" ]] && { echo "$k"; return; }
    done
    echo "?"
}

# Run once: "Exécuter une fois" is at (216, 245), 161 x 35.
pupil_click "$prog" 296 262
watch_run 5500 4
seen=("${codes[@]}")
[[ ${seen[0]:-} == 0 ]] && seen=("${seen[@]:1}") firsts=("${firsts[@]:1}")
[[ "${seen[*]}" == "${cycle[*]}" ]] || harness_fail "run once showed [${seen[*]}], not [${cycle[*]}]"
for i in 1 2 3; do
    gap=$((firsts[i] - firsts[i - 1]))
    # One second, give or take what sampling a busy machine costs.
    ((gap >= 500 && gap <= 1700)) || harness_fail "step $i of the run lasted $gap ms, not about a second"
done
expect_digit "$display" 79 "the run has ended"
pupil_keep_shot cycle-programmer "$prog"
[[ $(red_steps "$shots/cycle-programmer.png" 4) == 4 ]] ||
    harness_fail "after the run the red field is not step 4's alone"
pupil_keep_shot display "$display"

# Two steps in a loop: Alt+B from the number of steps, which keeps the focus.
set_steps 2
x_key alt+b
watch_run 8000 2 "63 6 63"
x_key alt+s
x_wait_painted "$display" 5 || true
x_screenshot "$tmp/stopped.png" "$display" || harness_fail "cannot grab the display window"
stopped=$(shown_code "$tmp/stopped.png")
[[ $stopped == 63 || $stopped == 6 ]] || harness_fail "after Alt+S the display shows code $stopped"
# Longer than a step: a running loop would have changed the digit by now.
deadline=$((SECONDS + 2))
while ((SECONDS < deadline)); do
    x_screenshot "$tmp/stopped.png" "$display" || harness_fail "cannot grab the display window"
    digit_matches "$tmp/stopped.png" "$stopped" ||
        harness_fail "after Alt+S the loop went on past code $stopped"
    sleep 0.2
done
x_screenshot "$tmp/prog-now.png" "$prog" || harness_fail "cannot grab the programmer"
[[ $(red_steps "$tmp/prog-now.png" 2) == "$(step_of "$stopped")" ]] ||
    harness_fail "after Alt+S the red field is not that of the step shown (code $stopped)"

# "Eteindre segments" (216, 391), 161 x 35: all off, no field red.
pupil_click "$prog" 296 408
expect_digit "$display" 0 "after \"Eteindre segments\""
x_wait_painted "$prog" 5 || true
x_screenshot "$tmp/prog-now.png" "$prog" || harness_fail "cannot grab the programmer"
[[ -z $(red_steps "$tmp/prog-now.png" 2) ]] || harness_fail "\"Eteindre segments\" left a value field red"

# A loop running, the pupil opens the lesson as well and then quits with
# "&Quitter" (424, 336, 193 x 97): nothing asks, every window goes.
x_key alt+b
watch_run 4000 2 63
pupil_raise_main
pupil_click "$main" 92 158
lesson=$(x_wait_window "Agir sur les segments" 5) || harness_fail "the lesson did not open beside the programmer"
pupil_raise_main
pupil_click "$main" 520 384
x_wait_exit "$app" 5
status=$?
((status == 124)) && harness_fail "\"Quitter\" did not end the program while a loop ran"
((status == 0)) || harness_fail "the program ended with status $status"
for id in "$prog" "$display" "$lesson" "$main"; do
    x_wait_gone "$id" 2 || harness_fail "a window outlived the program"
done
echo "PASS: exercise 1 typed and run once, a loop stopped with Alt+S, quitting while a loop runs"
