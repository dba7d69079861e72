#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The main menu and the about box, as the pupil meets them: the picture
# buttons answer no key and only "&Quitter" has a tooltip; Alt+A opens the about box centred and modal (the menu
# behind it does nothing), Enter closes it; "&A propos..." opens it again, the
# pupil drags it away and closes it with OK, and it comes back centred; its
# close box closes it too; Alt+Q ends the program.
# shellcheck source=SCRIPTDIR/pupil.sh
source "$(dirname "$0")/pupil.sh"

pupil_begin
pupil_start_program
pupil_keep_shot main-menu "$main"

# shown_windows: the titles of the program's windows on the screen, one a line.
shown_windows() {
    local id
    for id in $(xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-fA-F]*'); do
        pupil_window_shown "$id" && xdotool getwindowname "$id"
    done
}
# only_main_menu WHAT: after a moment, the main menu is still the only window.
only_main_menu() {
    sleep 0.5
    [[ $(shown_windows) == LUCIMAL ]] || harness_fail "$1 opened a window: $(shown_windows | tr '\n' ',')"
}

# tooltip_shown: a tooltip of the program is on the screen.
tooltip_shown() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
        pupil_window_shown "$id" || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && return 0
    done
    return 1
}

# Only "&Quitter" (424, 336, 193 x 97) has a tooltip; "&A propos..." none.
xdotool mousemove --sync --window "$main" 520 384
deadline=$((SECONDS + 5))
until tooltip_shown; do
    ((SECONDS < deadline)) || harness_fail "no tooltip over \"Quitter\""
    sleep 0.2
done
xdotool mousemove --sync --window "$main" 93 385
sleep 1.5
tooltip_shown && harness_fail "a tooltip is shown over \"A propos...\""

# The letters of the picture buttons' captions are no access keys (Alt+C, the lesson's
# shortcut, is no underlined letter of its caption).
x_key alt+e alt+x alt+i alt+n
only_main_menu "a key press"

x_key alt+a
about=$(x_wait_window "A propos" 5) || harness_fail "Alt+A did not open the about box"
x_wait_active "$about" 5 || harness_fail "the about box is not in front"
pupil_centred "$about" || harness_fail "the about box is not centred on the screen"
[[ $(x_window_state "$about") == *_NET_WM_STATE_MODAL* ]] || harness_fail "the about box is not modal"
pupil_keep_shot about-box "$about"

# Modal: "Exercice numéro 1" and "Comment éclairer ?" behind it do nothing.
pupil_click "$main" 93 48
pupil_click "$main" 92 158
sleep 0.5
titles=$(shown_windows | sort | tr '\n' ',')
[[ $titles == "A propos,LUCIMAL," ]] || harness_fail "the menu answered behind the about box: $titles"
x_focus "$about" || true
x_wait_active "$about" 5 || harness_fail "the about box lost the keyboard to the menu behind it"
x_key Return
x_wait_gone "$about" 5 || harness_fail "Enter did not close the about box"
x_wait_active "$main" 5 || harness_fail "the main menu did not get the focus back"

# "&A propos..." is at (1, 337), 184 x 96 in the main menu.
pupil_click "$main" 93 385
about=$(x_wait_window "A propos" 5) || harness_fail "\"A propos...\" did not open the about box"
x_wait_active "$about" 5 || harness_fail "the about box is not in front"
# Dragged by its title bar, 200 pixels to the right and 150 down, the button
# held until the window manager has moved the box: on a busy machine it may
# read the pointer only after a while.
pupil_centred "$about" || harness_fail "the about box did not open centred"
read -r ax ay _ _ <<<"$(x_window_geometry "$about")"
read -r _ _ ft _ <<<"$(x_frame_extents "$about")"
xdotool mousemove --sync $((ax + 60)) $((ay - ft / 2)) mousedown 1
for step in 1 2 3 4; do
    xdotool mousemove --sync $((ax + 60 + 50 * step)) $((ay - ft / 2 + 37 * step))
    sleep 0.05
done
deadline=$((SECONDS + 5))
while pupil_centred "$about"; do
    ((SECONDS < deadline)) || { xdotool mouseup 1; harness_fail "the about box could not be dragged away"; }
    sleep 0.1
done
xdotool mouseup 1
# OK is at (100, 130), 87 x 51.
pupil_click "$about" 143 155
x_wait_gone "$about" 5 || harness_fail "OK did not close the about box"
x_wait_active "$main" 5 || harness_fail "the main menu did not get the focus back"

x_key alt+a
about=$(x_wait_window "A propos" 5) || harness_fail "Alt+A did not open the about box again"
pupil_centred "$about" || harness_fail "the about box, moved before, did not open centred again"
pupil_click_close_box "$about"
x_wait_gone "$about" 5 || harness_fail "the close box did not close the about box"
x_wait_active "$main" 5 || harness_fail "the main menu did not get the focus back"

x_key alt+q
x_wait_exit "$app" 5
status=$?
((status == 124)) && harness_fail "Alt+Q did not end the program"
((status == 0)) || harness_fail "the program ended with status $status"
echo "PASS: the main menu's keys and the about box"
