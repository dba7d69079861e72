#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The statement window in a real X server: "Exercice numéro 2" opens the
# cycle programmer, Alt+T there opens the statement of exercise 2 in front,
# centred, with its text; Alt+F closes it and leaves the programmer open.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }
[[ -f $build_dir/data/TRAV12.TXT ]] || { echo "FAIL: $build_dir/data/TRAV12.TXT missing" >&2; exit 1; }

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"
shots=$(harness_tmpdir)

near() { local d=$(($1 - $2)); ((d < 0)) && d=$((-d)); ((d <= $3)); }


harness_spawn "$build_dir/data" "$build_dir/lucimal"
main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus"
# Click only once the window manager has maximised the menu and it is painted.
x_wait_maximised "$main" 5 || harness_fail "LUCIMAL is not maximised"
x_wait_painted "$main" 5 || true

x_open_statement_of_exercise_2 "$main"
prog=$X_PROG statement=$X_STATEMENT
x_wait_active "$statement" 5 || harness_fail "the statement window is not in front"

read -r sx sy sw sh <<<"$(x_window_geometry "$statement")"
read -r fl fr ft fb <<<"$(x_frame_extents "$statement")"
if ! near $((sx + sw / 2)) $((X_SCREEN_W / 2)) $((fl + fr + 2)) ||
    ! near $((sy + sh / 2)) $((X_SCREEN_H / 2)) $((ft + fb + 2)); then
    harness_fail "the statement window at ${sw}x${sh}+${sx}+${sy} is not centred on the screen"
fi
state=$(x_window_state "$statement")
[[ $state != *_NET_WM_STATE_MODAL* ]] || harness_fail "the statement window is modal"

# The statement is written in the text box: its first lines are not blank.
x_wait_painted "$statement" 5 || true
x_screenshot "$shots/statement.png" "$statement" || harness_fail "cannot take the statement's picture"
colours=$(convert "$shots/statement.png" -crop 300x40+4+4 +repage -format %k info: 2>/dev/null)
((${colours:-0} > 2)) || harness_fail "the statement window shows no text at its top"

x_key alt+f
x_wait_gone "$statement" 5 || harness_fail "Alt+F did not close the statement window"
xwininfo -id "$prog" 2>/dev/null | grep -q 'Map State: IsViewable' ||
    harness_fail "closing the statement closed the cycle programmer too"

echo "PASS: statement window"
