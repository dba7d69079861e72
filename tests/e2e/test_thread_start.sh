#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a lowered address-space limit (ulimit -v), where the system refuses threads once a
# few are running: the main menu is painted, not left black waiting for a drawing thread
# that never starts, and it answers: the about box opens and closes, the lesson opens and is
# painted, Alt+Q ends the program with status 0. A sanitizer build reserves far more address
# space than any such limit and is not tried.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }
if ldd "$build_dir/lucimal" | grep -q -e libasan -e libubsan; then
    echo "skipped: a sanitizer build cannot run under an address-space limit"
    exit 0
fi

# In kilobytes: the program needs about 600 000 with as many drawing threads as the machine
# has cores; at this limit the fourth of them is refused.
limit=${THREAD_TEST_LIMIT:-400000}

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"
shots=$(harness_tmpdir)

# A colour as "R G B" is near another within a few steps on each.
near_colour() {
    local a b c x y z
    read -r a b c <<<"$1"
    read -r x y z <<<"$2"
    ((a - x < 8 && x - a < 8 && b - y < 8 && y - b < 8 && c - z < 8 && z - c < 8))
}

# painted ID X Y COLOUR WHAT: the window shows the colour at (X, Y) of its client area.
painted() {
    local id=$1 x=$2 y=$3 want=$4 what=$5 seen=""
    local deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        x_screenshot "$shots/shot.png" "$id" 2>/dev/null &&
            seen=$(x_pixel "$shots/shot.png" "$x" "$y") && near_colour "$seen" "$want" && return 0
        sleep 0.3
    done
    harness_fail "$what is not painted: ($x, $y) is ${seen:-unreadable}, not $want"
}

harness_spawn "$build_dir/data" bash -c "ulimit -v $limit && exec \"\$0\"" "$build_dir/lucimal"
app=$HARNESS_PID
main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
# The blue background beside the menu, and the face of "Exercice numéro 1".
painted "$main" 660 300 "0 0 255" "the main menu's background"
x_wait_painted "$main" 10 || true
x_screenshot "$shots/shot.png" "$main"
face=$(x_pixel "$shots/shot.png" 20 20)
[[ $face != "0 0 0" ]] || harness_fail "the button \"Exercice numéro 1\" is black"

x_focus "$main" && x_key alt+a
about=$(x_wait_window "A propos" 10) || harness_fail "Alt+A did not open the about box"
painted "$about" 3 3 "192 192 192" "the about box"
x_key Return
x_wait_gone "$about" 10 || harness_fail "Return did not close the about box"

x_click_at "$main" 90 150
lesson=$(x_wait_window "Agir sur les segments" 10) || harness_fail "the lesson did not open"
painted "$lesson" 240 20 "192 192 192" "the lesson"

x_focus "$main" && x_key alt+q
x_wait_exit "$app" 10 || harness_fail "Alt+Q did not end the program with status 0"
grep -q "Thread creation error" "$HARNESS_LOG" && echo "(threads were refused on the way)"
echo "ok under ulimit -v $limit"
