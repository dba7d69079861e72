#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The program sends its pixels in X requests, and the maximised main menu's first frame is
# several megabytes: its connection to the X server has room for a whole frame of the screen,
# as far as the system's limit (net.core.wmem_max) allows, so that it does not wait for the
# server to read each part of the frame before writing the next.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

exe=$build_dir/lucimal
[[ -x $exe ]] || { echo "FAIL: $exe not built" >&2; exit 1; }
command -v ss >/dev/null || harness_fail "ss (iproute2) is not installed"

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"
harness_spawn "$build_dir/data" "$exe"
main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
x_wait_painted "$main" 5 || true

pid=$(harness_program_pid "$exe") || harness_fail "cannot find the program's process"

# The program's end of its connection: the socket whose peer is one the X server accepted on
# its own path.
sockets=$(ss -xapmH) || harness_fail "ss cannot list the unix sockets"
room=$(awk -v pid="$pid" '
    { line[NR] = $0; local[$6] = $5 }
    $0 ~ "pid=" pid "," { mine[NR] = $8 }
    END {
        for (n in mine)
            if (local[mine[n]] ~ /X11-unix/ && match(line[n], /tb[0-9]+/))
                print substr(line[n], RSTART + 2, RLENGTH - 2)
    }' <<<"$sockets")
[[ $room =~ ^[0-9]+$ ]] || harness_fail "no connection to the X server found for $pid: $sockets"

# The kernel keeps twice what is asked, and caps the asking at the system's limit.
frame=$((X_SCREEN_W * X_SCREEN_H * 4))
limit=$(cat /proc/sys/net/core/wmem_max)
wanted=$((2 * (frame < limit ? frame : limit)))
((room >= wanted)) ||
    harness_fail "the X connection holds $room bytes, not the $wanted a frame needs (frame $frame, limit $limit)"

x_key alt+q
status=0
x_wait_exit "$HARNESS_PID" 10 || status=$?
((status == 0)) || harness_fail "Alt+Q: the program ended with status $status"
echo "PASS: the X connection holds $room bytes (a frame is $frame, the system's limit $limit)"
