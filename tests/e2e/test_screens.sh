#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Every window on small, common and large screens at Qt's scale factors: each
# lies inside the screen's available area, one that fits keeps its designed
# size and place, and every control of one that does not can be scrolled into
# view (tests/e2e/screens.py, through the accessibility bus).
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"
# shellcheck source=SCRIPTDIR/../harness/atspi.sh
source "$source_dir/tests/harness/atspi.sh"

[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }

# width height scale [window manager]: icewm's task bar takes the bottom of
# the screen, as a desktop panel does.
cases=(
    "800 600 1"
    "1024 768 1" "1024 768 1.5" "1024 768 2"
    "1280 1024 1" "1280 1024 1.5" "1280 1024 2"
    "1920 1080 1" "1920 1080 1.5" "1920 1080 2"
    "1024 768 1 icewm" "1280 1024 2 icewm"
)

# One screen, in a subshell of its own: its cleanup stops its servers.
one_screen() {
    local width=$1 height=$2 scale=$3
    X_WM=${4:-openbox}
    harness_cleanup_on_exit
    X_SCREEN_W=$width
    X_SCREEN_H=$height
    xserver_start || harness_fail "cannot start a ${width}x${height} X server"
    atspi_start || harness_fail "cannot start the accessibility bus"
    HARNESS_SCALE=$scale HARNESS_ACCESSIBLE=1 harness_spawn "$build_dir/data" "$build_dir/lucimal"
    local area
    x_wait_window LUCIMAL 20 >/dev/null || harness_fail "the window LUCIMAL did not appear"
    area=$(x_workarea) || harness_fail "no work area"
    echo "work area: $area"
    # shellcheck disable=SC2086
    atspi_python "$source_dir/tests/e2e/screens.py" $area "$width" "$height" "$scale" ||
        harness_fail "${width}x${height} at scale $scale"
}

failed=0
for c in "${cases[@]}"; do
    read -r width height scale wm <<<"$c"
    if (one_screen "$width" "$height" "$scale" "$wm"); then
        echo "ok ${width}x${height} at scale $scale ${wm:-openbox}"
    else
        echo "FAIL: ${width}x${height} at scale $scale ${wm:-openbox}" >&2
        failed=1
    fi
done
exit "$failed"
