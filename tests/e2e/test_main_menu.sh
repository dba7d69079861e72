#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The main menu in a real X server: it opens maximised, Alt+A shows the
# about box centred on the screen, Return closes it, Alt+Q quits cleanly.
# With LUCIMAL_UPDATE_SCREENSHOTS=1 the pictures go to docs/.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }
[[ -d $build_dir/data ]] || { echo "FAIL: $build_dir/data missing" >&2; exit 1; }

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"

if [[ ${LUCIMAL_UPDATE_SCREENSHOTS:-} == 1 ]]; then
    shots="$source_dir/docs"
    mkdir -p "$shots"
else
    shots=$(harness_tmpdir)
fi

# Geometry differences of a pixel or two are the window manager's business.
near() { local d=$(($1 - $2)); ((d < 0)) && d=$((-d)); ((d <= $3)); }

harness_spawn "$build_dir/data" "$build_dir/lucimal"
app=$HARNESS_PID

main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"

# Maximised: both states set, and the client fills the work area less the
# decorations. The window manager may apply the state just after mapping.
deadline=$((SECONDS + 5))
while :; do
    state=$(x_window_state "$main")
    read -r gx gy gw gh <<<"$(x_window_geometry "$main")"
    read -r fl fr ft fb <<<"$(x_frame_extents "$main")"
    read -r ax ay aw ah <<<"$(x_workarea)"
    if [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] &&
        near "$gw" $((aw - fl - fr)) 2 && near "$gh" $((ah - ft - fb)) 2; then
        break
    fi
    ((SECONDS < deadline)) || harness_fail "LUCIMAL is not maximised: state [${state//$'\n'/ }]," \
        "client ${gw}x${gh}+${gx}+${gy}, frame $fl $fr $ft $fb, work area ${aw}x${ah}+${ax}+${ay}"
    sleep 0.1
done
((gw >= X_SCREEN_W - 20 && gh >= X_SCREEN_H - 60)) ||
    harness_fail "LUCIMAL is only ${gw}x${gh} on a ${X_SCREEN_W}x${X_SCREEN_H} screen"

x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus"
x_wait_painted "$main" 5 || true
x_screenshot "$shots/main-menu.png" "$main" || harness_fail "cannot take the main window's picture"

x_key alt+a
about=$(x_wait_window "A propos" 5) || harness_fail "Alt+A did not open the about box"
read -r bx by bw bh <<<"$(x_window_geometry "$about")"
[[ "$bw $bh" == "298 208" ]] || harness_fail "the about box is ${bw}x${bh}, not 298x208"
read -r fl fr ft fb <<<"$(x_frame_extents "$about")"
# Centred whether the program centres the client area or the whole frame.
if ! near $((bx + bw / 2)) $((X_SCREEN_W / 2)) $((fl + fr + 2)) ||
    ! near $((by + bh / 2)) $((X_SCREEN_H / 2)) $((ft + fb + 2)); then
    harness_fail "the about box at ${bw}x${bh}+${bx}+${by} is not centred on the screen"
fi
state=$(x_window_state "$about")
[[ $state == *_NET_WM_STATE_MODAL* ]] || harness_fail "the about box is not modal (state [${state//$'\n'/ }])"
x_wait_active "$about" 5 || harness_fail "the about box does not have the focus"
x_wait_painted "$about" 5 || true
x_screenshot "$shots/about-box.png" "$about" || harness_fail "cannot take the about box's picture"

x_key Return
x_wait_gone "$about" 5 || harness_fail "Return did not close the about box"
x_wait_active "$main" 5 || harness_fail "the focus did not come back to LUCIMAL"

x_key alt+q
x_wait_exit "$app" 5
status=$?
((status == 124)) && harness_fail "Alt+Q did not end the program"
((status == 0)) || harness_fail "the program ended with status $status"
x_wait_gone "$main" 2 || harness_fail "the main window outlived the program"

[[ ${LUCIMAL_UPDATE_SCREENSHOTS:-} == 1 ]] && echo "screenshots written to $shots"
echo "PASS: main menu"
