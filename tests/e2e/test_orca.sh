#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# What the real Orca says, driven by keys alone as a blind pupil works: the main
# menu's shortcuts said with their buttons, the about box's texts, the lesson's
# title once and the value after each tick, the display's segments with their
# state in Orca's review, a run of two steps of one second each
# step spoken, and a loop of 0-second steps that neither floods Orca nor delays
# the next key. Orca's debug output stays in build/Testing/orca/ for reading.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"
# shellcheck source=SCRIPTDIR/../harness/atspi.sh
source "$source_dir/tests/harness/atspi.sh"
# shellcheck source=SCRIPTDIR/../harness/orca.sh
source "$source_dir/tests/harness/orca.sh"

[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }

failures=0
check() {
    if "${@:2}"; then
        echo "ok: $1"
    else
        echo "FAIL: $1" >&2
        failures=$((failures + 1))
        return 1
    fi
}

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"
atspi_start || harness_fail "cannot start the accessibility bus"
orca_start "$build_dir/Testing/orca" || harness_fail "cannot start Orca"

HARNESS_ACCESSIBLE=1 harness_spawn "$build_dir/data" "$build_dir/lucimal"
main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
x_wait_active "$main" 10 || harness_fail "the main menu does not get the focus"
orca_wait_said 0 "Quitter bouton" 15 || harness_fail "Orca does not present the main menu"

# "TEXT" said only once since MARK, within the next two seconds.
said_once() {
    local mark=$1 text=$2
    sleep 2
    local count
    count=$(orca_said_count "$mark" "$text")
    ((count == 1)) || {
        echo "  said $count times: $text; Orca said:" >&2
        orca_speech "$mark" | sed 's/^/    /' >&2
        return 1
    }
}

# The main menu's picture buttons in Orca's flat review: the review cursor goes
# from the top left word by word, and Orca+KP_5 says the object under it.
shortcuts_in_review() {
    local wanted=("Exercice numéro 1 bouton Alt+1" "Exercice numéro 2 bouton Alt+2"
        "Exercice numéro 3 bouton Alt+3" "Comment éclairer ? bouton Alt+C"
        "Exercice numéro 4 bouton Alt+4")
    local mark i text missing=()
    orca_settle
    mark=$(orca_mark)
    orca_key Insert+KP_Home "Exercice" 15 || return 1
    for ((i = 0; i < 16; i++)); do
        orca_key Insert+KP_Begin "bouton" 2 || true
        missing=()
        for text in "${wanted[@]}"; do
            orca_speech "$mark" | grep -qF -- "$text" || missing+=("$text")
        done
        ((${#missing[@]} == 0)) && return 0
        # Any word: the review cursor moved.
        orca_key KP_Right "" 2 || break
    done
    for text in "${wanted[@]}"; do
        orca_speech "$mark" | grep -qF -- "$text" || missing+=("$text")
    done
    ((${#missing[@]} == 0)) || {
        printf '  not said: %s\n' "${missing[@]}" >&2
        return 1
    }
}
check "flat review says each picture button with its shortcut" shortcuts_in_review

# review_to NAME: the review cursor onto the button NAME of the main menu.
review_to() {
    local i
    orca_settle
    orca_key Insert+KP_Home "" || return 1
    for ((i = 0; i < 16; i++)); do
        orca_key Insert+KP_Begin "" 2 || return 1
        orca_speech "$ORCA_KEY_MARK" | grep -qF -- "$1 bouton" && return 0
        orca_key KP_Right "" 2 || return 1
    done
    return 1
}

# open_by KEYS BUTTON TEXT TITLE: opens a window from the main menu by its shortcut, and
# checks that Orca then says TEXT. Without the shortcut, the test goes on as a blind pupil
# would: the review cursor onto the button and Orca's left click (KP_Divide), which opens
# the window titled TITLE.
open_by() {
    check "$1 opens what \"$2\" opens" orca_key "$1" "$3" && return 0
    review_to "$2" || harness_fail "the review cursor does not reach \"$2\""
    orca_key KP_Divide "$4" 10 || harness_fail "cannot open \"$2\""
    sleep 1
}
# Back from the review to the focus.
x_key Tab

check "the about box is said with its texts" \
    orca_key alt+a "A propos boîte de dialogue LUCIMAL v3.0, Quorvin"
orca_key Return "LUCIMAL cadre" || harness_fail "the about box did not close"
sleep 0.5

# The lesson: its title once, then the value after each tick and untick.
mark=$(orca_mark)
open_by alt+c "Comment éclairer ?" "0 : barre du haut case à cocher non cochée" \
    "Agir sur les segments"
check "the lesson's title is said once" said_once "$mark" "Agir sur les segments cadre"
# No activation storm: the program activates the lesson alone; the window manager may give
# the display, mapped first, the focus for a moment.
activations=$(tail -n "+$((mark + 1))" "$ORCA_LOG" | grep -c "EVENT MANAGER: window:activate for")
echo "opening the lesson: $activations window activations"
check "opening the lesson raises no activation storm" test "$activations" -le 4
check "ticking 0 says the value 1" orca_key space "Valeur obtenue : 1"
orca_key Tab "1 : barre en haut à droite" || harness_fail "Tab does not reach box 1"
check "ticking 1 says the value 3" orca_key space "Valeur obtenue : 3"
orca_key Tab "2 : barre en bas à droite" || harness_fail "Tab does not reach box 2"
check "ticking 2 says the value 7" orca_key space "Valeur obtenue : 7"
orca_key shift+Tab "1 : barre en haut à droite" || harness_fail "Shift+Tab does not reach box 1"
check "unticking 1 says the value 5" orca_key space "Valeur obtenue : 5"

# The display, reached with the window manager's Alt+Tab, says what is lit, and its review
# reads each segment with its state (the value 5: the top and the lower right bars).
check "the display says its lit segments" \
    orca_key alt+Tab "Segments allumés : barre du haut, barre en bas à droite"
segments_in_review() {
    local mark i quiet=0
    orca_settle
    mark=$(orca_mark)
    # Orca reads the whole window's contents for its first review line: slow under load.
    orca_key Insert+KP_Home "" 15 || return 1
    for ((i = 0; i < 8; i++)); do
        orca_speech "$mark" | grep -qF "2 : barre en bas à droite, allumé" &&
            orca_speech "$mark" | grep -qF "0 : barre du haut, allumé" &&
            orca_speech "$mark" | grep -qF "6 : barre du milieu, éteint" && return 0
        # A loaded machine can keep Orca silent for seconds: one quiet line is waited out,
        # two mean the review has no more lines.
        orca_key KP_Page_Up "" 8 && quiet=0 && continue
        ((++quiet < 2)) || break
    done
    echo "  the review said:" >&2
    orca_speech "$mark" | sed 's/^/    /' >&2
    return 1
}
check "the display's review reads each segment with its state" segments_in_review
orca_key alt+Tab "Agir sur les segments" || harness_fail "Alt+Tab does not go back to the lesson"
orca_key alt+f "LUCIMAL cadre" || harness_fail "Alt+F did not close the lesson"

# Each exercise's shortcut opens the cycle programmer; the title comes once.
for n in 2 3 4 1; do
    mark=$(orca_mark)
    open_by "alt+$n" "Exercice numéro $n" "Exécuter une fois bouton" "Cycle avec temporisations"
    check "the cycle programmer's title is said once (Alt+$n)" \
        said_once "$mark" "Cycle avec temporisations cadre"
    [[ $n == 1 ]] || orca_key alt+f "LUCIMAL cadre" || harness_fail "Alt+F did not close the programmer"
done

# Exercise 1: two steps of one second each, run once.
orca_key shift+Tab "TRAVAIL A FAIRE" || harness_fail "Shift+Tab does not reach the statement button"
check "a spin button says its limits" orca_key shift+Tab "de 2 à 10"
for value in 9 8 7 6 5 4 3 2; do
    orca_key Down "$value" || harness_fail "Down does not lower the number of steps to $value"
done
orca_key shift+Tab "Temporisation de l'étape 2" || harness_fail "Shift+Tab does not reach delay 2"
orca_key Up "1" || harness_fail "Up does not raise delay 2"
orca_key shift+Tab "Valeur de l'étape 2" || harness_fail "Shift+Tab does not reach value 2"
orca_key shift+Tab "Temporisation de l'étape 1" || harness_fail "Shift+Tab does not reach delay 1"
# Orca says a new value only when it differs from the last one it said (delay 2's): the
# field is heard again to check it.
x_key Up
orca_key Tab "Valeur de l'étape 2" || harness_fail "Tab does not reach value 2"
orca_key shift+Tab "Temporisation de l'étape 1, en secondes 1" ||
    harness_fail "Up does not raise delay 1"
for text in "Valeur de l'étape 2" "Temporisation de l'étape 2" "Nombre d'étapes" \
    "TRAVAIL A FAIRE" "Exécuter une fois"; do
    orca_key Tab "$text" || harness_fail "Tab does not reach $text"
done
check "a run once says step 1" orca_key space "Étape 1 en cours"
check "and step 2, a second later" orca_wait_said "$ORCA_KEY_MARK" "Étape 2 en cours" 5

# A loop of two 0-second steps for 10 s, from the delay fields set back to 0.
for text in "TRAVAIL A FAIRE" "Nombre d'étapes" "Temporisation de l'étape 2"; do
    orca_key shift+Tab "$text" || harness_fail "Shift+Tab does not reach $text"
done
orca_key Down "0" || harness_fail "Down does not lower delay 2"
orca_key shift+Tab "Valeur de l'étape 2" || harness_fail "Shift+Tab does not reach value 2"
orca_key shift+Tab "Temporisation de l'étape 1" || harness_fail "Shift+Tab does not reach delay 1"
x_key Down
orca_key Tab "Valeur de l'étape 2" || harness_fail "Tab does not reach value 2"
orca_key shift+Tab "Temporisation de l'étape 1, en secondes 0" ||
    harness_fail "Down does not lower delay 1"
sleep 1.5
loop_start=$(orca_mark)
x_key alt+b
sleep 10
loop_end=$(orca_mark)
x_key alt+s
sleep 1
key_mark=$(orca_mark)
key_time=$(date +%H:%M:%S.%N)
x_key Tab
orca_wait_said "$key_mark" "Valeur de l'étape 2" 10 ||
    harness_fail "Orca does not say the next field after Stop"

# Seconds between the first and last lines of Orca's log from line A to line B.
log_seconds() {
    sed -n "$1,$2p" "$ORCA_LOG" | grep -oE '^[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]+' |
        sed -n '1p;$p' | awk -F: '{ t[NR] = $1 * 3600 + $2 * 60 + $3 } END { print t[2] - t[1] }'
}
loop_seconds=$(log_seconds "$loop_start" "$loop_end")
events=$(sed -n "${loop_start},${loop_end}p" "$ORCA_LOG" |
    grep -c 'EVENT MANAGER: [a-z:-]* for .* in \[application | lucimal\]')
steps_said=$(sed -n "${loop_start},${loop_end}p" "$ORCA_LOG" |
    grep -c "SPEECH OUTPUT: '.*Étape [0-9]* en cours")
echo "loop: $events events and $steps_said steps said in $loop_seconds s"
check "the loop raises at most about 20 events a second" \
    awk -v e="$events" -v s="$loop_seconds" 'BEGIN { exit !(s >= 8 && e <= 22 * s) }'
check "the loop is heard, about once a second" \
    awk -v n="$steps_said" -v s="$loop_seconds" 'BEGIN { exit !(n >= s / 3 && n <= 1.2 * s + 1) }'
check "Orca never falls behind" bash -c "! sed -n '${loop_start},\$p' '$ORCA_LOG' | grep -q DELUGE"

# The first utterance after the key, against the moment the key was typed.
first_said=$(tail -n "+$((key_mark + 1))" "$ORCA_LOG" | grep -m1 -oE "^[0-9:.]+ - SPEECH OUTPUT" | cut -d' ' -f1)
delay=$(awk -v said="$first_said" -v typed="$key_time" 'BEGIN {
    split(said, a, ":"); split(typed, b, ":")
    print (a[1] - b[1]) * 3600 + (a[2] - b[2]) * 60 + (a[3] - b[3]) }')
echo "the key after Stop was said after $delay s"
check "a key after Stop is said within 0.5 s" awk -v d="$delay" 'BEGIN { exit !(d >= 0 && d <= 0.5) }'

echo "Orca's log: $ORCA_LOG"
((failures == 0)) || harness_fail "$failures checks failed"
echo "ok"
