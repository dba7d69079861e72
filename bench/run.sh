#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks and runs them on this machine, each figure next to its floor (the
# cheapest thing that does the same job); prints one table and exits non-zero when a target
# is missed. Takes several minutes, most of it the cycle loop run offscreen and in Xvfb, with
# its peer (a plain Qt program repainting the same) before and after it.
# Wall-clock figures are only worth comparing on an otherwise idle machine.
#   bench/run.sh [STEPS [CLICKS [PRINTS [RUNS]]]]
#     STEPS   cycle steps looped with every delay 0 (default 10000)
#     CLICKS  lesson clicks (default 1000)
#     PRINTS  reports printed to PDF (default 20)
#     RUNS    starts of each program and its floors, per platform (default 30)
set -euo pipefail
steps=${1:-10000}
clicks=${2:-1000}
prints=${3:-20}
runs=${4:-30}

source "$(dirname "$0")/../scripts/setup.sh"
install_missing_packages
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target lucimal lucimal-bench-minimal lucimal-bench-menu-peer \
    lucimal-bench-startup-probe lucimal-bench-launch lucimal-bench-session \
    lucimal-bench-bounded-reads lucimal-bench-step-peer

# The X harness stops its processes with commands that may fail harmlessly: from here on,
# each step's failure is checked where it matters.
set +e
fail() {
    echo "bench: $*" >&2
    exit 2
}
source "$top/tests/harness/xserver.sh"
harness_cleanup_on_exit
tmp=$(harness_tmpdir)
mkdir -m 0700 "$tmp/runtime"
mkdir -p "$tmp"/{config,cache,data}
# Nothing of the user's settings changes what is measured.
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
export XDG_DATA_HOME="$tmp/data" NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0
# Without a session bus, Qt's platform theme would have D-Bus start one for it, in some of the
# starts and not others; a bus that refuses at once is what every program meets here.
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING

bin="$build/bench"
rows="$tmp/rows"
: >"$rows"
cd "$build/data"

step() { printf '== %s\n' "$*" >&2; }

# The program's start-up probe, its peer (the same main menu in plain Qt Widgets) and two
# reference floors, started in turn.
startup() {
    "$bin/lucimal-bench-launch" "$runs" "$1" \
        LUCIMAL "$bin/lucimal-bench-startup-probe" -- \
        "the menu peer" "$bin/lucimal-bench-menu-peer" --probe -- \
        "an empty window" "$bin/lucimal-bench-minimal" --probe -- \
        "a window with one caption" "$bin/lucimal-bench-minimal" --probe --text >>"$rows"
}

# Instructions from the process's start to its first painted frame (valgrind's callgrind;
# every thread counted), the program's probe against the peer.
instructions() {
    local label=$1 which count
    local -a counted=()
    for which in "$bin/lucimal-bench-startup-probe" "$bin/lucimal-bench-menu-peer --probe"; do
        # shellcheck disable=SC2086
        # The count of the process started (the first one valgrind names), not of a child it
        # may fork.
        count=$(LUCIMAL_BENCH_EXIT_WHEN_PAINTED=1 valgrind --tool=callgrind \
            --callgrind-out-file=/dev/null $which 2>&1 >/dev/null |
            awk -F'==' 'main == "" && $2 != "" { main = $2 }
                $2 == main && /Collected :/ { split($3, words, " "); print words[3] }')
        [ -n "$count" ] || return 1
        counted+=("$count")
    done
    awk -v a="${counted[0]}" -v b="${counted[1]}" -v label="$label" 'BEGIN {
        ratio = a / b
        printf "ROW\tstart-up instructions to first painted frame, %s (millions)\t%.1f\t%.1f\t%.2f\tratio <= 1.10\t%s\n",
            label, a / 1e6, b / 1e6, ratio, ratio <= 1.10 ? "met" : "MISSED"
    }' >>"$rows"
}

session() {
    "$bin/lucimal-bench-session" "$steps" "$clicks" "$1" "$2" \
        2> >(grep -v 'propagateSizeHints' >&2) >>"$rows"
}

# The cycle step's peer, a plain Qt program repainting what a step repaints, looping a quarter
# of the steps (1000 at least) before the session and as many after it, so that it meets the machine as the
# program's loop does; its totals are added up.
peer_steps=$((steps / 4 > 1000 ? steps / 4 : 1000))
step_peer() {
    "$bin/lucimal-bench-step-peer" "$peer_steps" >>"$tmp/step-peer-$1"
}

# Its rows, next to the session's: the peer against the bare timer in its own process, and
# the program's CPU per step against the peer's. The issue sets no target for either.
step_peer_rows() {
    local label=$1
    grep -h $'^STEP-PEER\t' "$tmp/step-peer-$label" | awk -F '\t' -v label="$label" -v rows="$rows" '
        { steps += $2; cpu += $3; wall += $4; server += $5
          bareSteps += $6; bareCpu += $7; bareWall += $8; bareServer += $9 }
        END {
            if (NR != 2 || wall <= 0 || bareWall <= 0) exit 1
            what = "CPU per cycle step, the program, " label " (ms)"
            serverWhat = "CPU while looping, the X server, " label " (% of one core)"
            while ((getline line < rows) > 0) {
                split(line, cell, "\t")
                if (cell[1] == "ROW" && cell[2] == what) program = cell[3]
                if (cell[1] == "ROW" && cell[2] == serverWhat) programServer = cell[3]
            }
            if (program == "") exit 1
            peer = "a plain Qt program doing the same repaints"
            row("CPU while looping, " peer ", " label " (% of one core)",
                100 * cpu / wall, 100 * bareCpu / bareWall)
            if (label == "Xvfb")
                row("CPU while looping, the X server, with " peer ", " label " (% of one core)",
                    100 * server / wall, 100 * bareServer / bareWall)
            row("CPU per cycle step, " peer ", " label " (ms)",
                cpu / 1e6 / steps, bareCpu / 1e6 / bareSteps)
            # In an X server, as on a thin client: the program against the peer.
            if (label == "Xvfb") {
                target("CPU per cycle step, the program, against " peer ", " label " (ms)",
                       program, cpu / 1e6 / steps, 0.75)
                # Both loop at the same 10 ms cadence: their shares of a core compare per step.
                if (programServer != "")
                    target("CPU of the X server while looping, the program against " peer ", " label " (% of one core)",
                           programServer, 100 * server / wall, 0.5)
            } else {
                row("CPU per cycle step, the program, against " peer ", " label " (ms)",
                    program, cpu / 1e6 / steps)
            }
        }
        function row(what, figure, floor) {
            if (floor > 0)
                printf "ROW\t%s\t%.3f\t%.3f\t%.2f\t-\t-\n", what, figure, floor, figure / floor
            else
                printf "ROW\t%s\t%.3f\t-\t-\t-\t-\n", what, figure
        }
        function target(what, figure, floor, most) {
            ratio = floor > 0 ? figure / floor : 0
            printf "ROW\t%s\t%.3f\t%.3f\t%.2f\tratio <= %.2f\t%s\n", what, figure, floor, ratio,
                most, (floor > 0 && ratio <= most ? "met" : "MISSED")
        }' >>"$rows"
}

step "start-up offscreen, $runs runs of each"
export QT_QPA_PLATFORM=offscreen
startup offscreen || fail "offscreen start-up failed"
step "start-up instructions offscreen"
instructions offscreen || fail "offscreen instruction count failed"
step "cycle step peer offscreen: $peer_steps steps, before the session"
step_peer offscreen || fail "offscreen cycle step peer failed"
step "session offscreen: $clicks lesson clicks, $steps cycle steps, $prints reports"
session "$prints" offscreen || fail "offscreen session benchmark failed"
step "cycle step peer offscreen: $peer_steps steps, after the session"
step_peer offscreen || fail "offscreen cycle step peer failed"
step_peer_rows offscreen || fail "no rows for the offscreen cycle step peer"

step "bounded reads offscreen: statements at and over the bound, a picture followed by 2 GB"
"$bin/lucimal-bench-bounded-reads" "$build/data" >>"$rows" || fail "bounded reads benchmark failed"

xserver_start || fail "no X server for the benchmarks"
export QT_QPA_PLATFORM=xcb
step "start-up in Xvfb with openbox, $runs runs of each"
startup Xvfb || fail "start-up in Xvfb failed"
step "start-up instructions in Xvfb"
instructions Xvfb || fail "instruction count in Xvfb failed"
export LUCIMAL_BENCH_X_SERVER_PID=$X_XVFB_PID
step "cycle step peer in Xvfb: $peer_steps steps, before the session"
step_peer Xvfb || fail "cycle step peer in Xvfb failed"
step "session in Xvfb: $clicks lesson clicks, $steps cycle steps"
session 0 Xvfb || fail "session benchmark in Xvfb failed"
step "cycle step peer in Xvfb: $peer_steps steps, after the session"
step_peer Xvfb || fail "cycle step peer in Xvfb failed"
step_peer_rows Xvfb || fail "no rows for the cycle step peer in Xvfb"
unset LUCIMAL_BENCH_X_SERVER_PID
xserver_stop

# A thin client's costs: X bytes per step and per click over TCP, and start-up PSS without
# MIT-SHM (bench/thin_client.sh).
step "X bytes over TCP to Xvfb and start-up PSS without MIT-SHM"
bash "$top/bench/thin_client.sh" "$build" "$rows" || fail "thin client benchmark failed"

# One table: what, figure, floor, ratio, target, verdict.
echo
{
    printf 'what\tfigure\tfloor\tratio\ttarget\tresult\n'
    grep '^ROW' "$rows" | cut -f2-
} | awk -F '\t' '
    { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
    END {
        for (r = 1; r <= NR; r++) {
            line = ""
            for (i = 1; i <= 6; i++) line = line sprintf("%-" width[i] + 2 "s", cell[r, i])
            sub(/ +$/, "", line)
            print line
        }
    }'
if grep -q $'\tMISSED$' "$rows"; then
    echo
    echo "some targets were missed" >&2
    exit 1
fi
