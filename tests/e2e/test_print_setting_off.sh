#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The teacher's print setting off, in every way it can be off, with the real program
# installed under a prefix: the shipped file (impressions=non), no file, a garbled file, a
# folder in its place, and a pupil who sets it where a pupil can (the folder the program runs
# in, a file of their own, the environment). Each time both print buttons stay hidden, Alt+I
# opens nothing, no error box opens, the error output names the file once at most (never for
# the shipped or a missing file), and the main menu and the cycle programmer are, pixel for
# pixel, what the shipped file gives.
# shellcheck source=SCRIPTDIR/print_setting.sh
source "$(dirname "$0")/print_setting.sh"

setting_begin
shipped=$t/lucimal.conf.shipped
cp "$conf" "$shipped"

blue="0 0 255" aqua="0 255 255"

# picture NAME WINDOW ID: the window's picture as $t/NAME-WINDOW.png, once it is drawn: as the
# shipped setting drew it, or for the shipped setting itself the same in two pictures in a row.
# Gives up after 5 s, leaving the last picture to be compared.
picture() {
    local file=$t/$1-$2.png reference=$t/shipped-$2.png deadline=$((SECONDS + 5))
    [[ $1 == shipped ]] && reference=$t/previous.png && x_screenshot "$reference" "$3"
    while :; do
        x_screenshot "$file" "$3" || harness_fail "$1: cannot take the $2 window's picture"
        x_region_matches "$file" 0 0 "$reference" 2>/dev/null && return 0
        ((SECONDS < deadline)) || return 0
        [[ $1 == shipped ]] && cp "$file" "$reference"
        sleep 0.3
    done
}

# run_case NAME [DIR]: the program started with the setting as the case left it; its two
# windows' pictures go to $t/NAME-main.png and $t/NAME-prog.png.
run_case() {
    local name=$1 dir=${2:-}
    # Away from every button, which the pointer would light up.
    xdotool mousemove 1100 900
    setting_start_program "$dir"
    picture "$name" main "$main"
    area_is_ground "$t/$name-main.png" "${impressions[@]}" "$blue" ||
        harness_fail "$name: something is drawn where \"Impressions\" would be"
    x_key alt+i
    sleep 0.5
    (($(x_windows_titled "Impression des cycles créés") == 0)) || harness_fail "$name: Alt+I opened the print dialog"
    (($(x_windows_titled LUCIMAL) == 1)) || harness_fail "$name: a box titled LUCIMAL opened"

    # "Exercice numéro 1" opens the programmer, its focus on "Exécuter une fois".
    x_click_at "$main" 93 48
    local prog
    prog=$(x_wait_window "Cycle avec temporisations" 10) || harness_fail "$name: the cycle programmer did not open"
    x_wait_active "$prog" 5 || x_focus "$prog" || harness_fail "$name: the cycle programmer is not in front"
    x_wait_painted "$prog" 5 || true
    picture "$name" prog "$prog"
    area_is_ground "$t/$name-prog.png" "${imprimer_resultats[@]}" "$aqua" ||
        harness_fail "$name: something is drawn where \"Imprimer résultats\" would be"
    setting_quit
    local said
    said=$(grep -c lucimal.conf "$HARNESS_LOG")
    ((said <= 1)) || { cat "$HARNESS_LOG" >&2; harness_fail "$name: the program wrote $said lines of its settings"; }
}

# same_as_shipped NAME: both windows are as the shipped setting draws them.
same_as_shipped() {
    local window
    for window in main prog; do
        x_region_matches "$t/$1-$window.png" 0 0 "$t/shipped-$window.png" ||
            harness_fail "$1: the $window window is not drawn as with the shipped setting"
    done
}

run_case shipped
! grep -q lucimal.conf "$HARNESS_LOG" || { cat "$HARNESS_LOG" >&2; harness_fail "the shipped setting was complained of"; }

rm -f "$conf"
run_case missing
same_as_shipped missing
! grep -q lucimal.conf "$HARNESS_LOG" || { cat "$HARNESS_LOG" >&2; harness_fail "a missing file was complained of"; }

# Garbled: the line is there, in a file that is no text.
{ printf 'impressions=oui\n'; head -c 512 /dev/urandom; printf '\0\nimpressions=oui\n'; } >"$conf"
run_case garbled
same_as_shipped garbled
grep -q "lucimal.conf" "$HARNESS_LOG" || harness_fail "a garbled file was not named on the error output"

rm -f "$conf"
mkdir "$conf" && printf 'impressions=oui\n' >"$conf/impressions=oui"
run_case folder
same_as_shipped folder
grep -q "lucimal.conf" "$HARNESS_LOG" || harness_fail "a folder in the file's place was not named on the error output"
rm -rf "$conf"

# Another value: "oui" alone switches it on.
printf 'impressions=OUI\n' >"$conf"
run_case value
same_as_shipped value

# A pupil's own settings: the folder the program runs in (a copy of the data folder), the
# pupil's configuration folder and home, the environment. None of them is read.
cp "$shipped" "$conf"
pupil=$t/pupil
mkdir -p "$pupil"
cp -L "$prefix"/share/lucimal/* "$pupil"/
printf 'impressions=oui\n' >"$pupil/lucimal.conf"
# The configuration and data folders the next program gets (tests/harness/xserver.sh).
home=$t/home-${#HARNESS_PIDS[@]}
mkdir -p "$home/config/lucimal" "$home/data/lucimal"
printf 'impressions=oui\n' | tee "$home/config/lucimal/lucimal.conf" "$home/config/lucimal.conf" \
    "$home/data/lucimal/lucimal.conf" >/dev/null
export LUCIMAL_CONF=$pupil/lucimal.conf LUCIMAL_IMPRESSIONS=oui IMPRESSIONS=oui
run_case pupil "$pupil"
same_as_shipped pupil

echo "PASS: the print setting off keeps both print buttons hidden and changes nothing"
