#!/usr/bin/env bash
# Builds the benchmarks and runs them on this machine, each figure next to its floor (the
# cheapest thing that does the same job); prints one table and exits non-zero when a target
# is missed. Takes several minutes, most of it the cycle loop run offscreen and in Xvfb.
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
    lucimal-bench-bounded-reads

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

step "start-up offscreen, $runs runs of each"
export QT_QPA_PLATFORM=offscreen
startup offscreen || fail "offscreen start-up failed"
step "start-up instructions offscreen"
instructions offscreen || fail "offscreen instruction count failed"
step "session offscreen: $clicks lesson clicks, $steps cycle steps, $prints reports"
session "$prints" offscreen || fail "offscreen session benchmark failed"

step "bounded reads offscreen: statements at and over the bound, a picture followed by 2 GB"
"$bin/lucimal-bench-bounded-reads" "$build/data" >>"$rows" || fail "bounded reads benchmark failed"

xserver_start || fail "no X server for the benchmarks"
export QT_QPA_PLATFORM=xcb
step "start-up in Xvfb with openbox, $runs runs of each"
startup Xvfb || fail "start-up in Xvfb failed"
step "start-up instructions in Xvfb"
instructions Xvfb || fail "instruction count in Xvfb failed"
step "session in Xvfb: $clicks lesson clicks, $steps cycle steps"
LUCIMAL_BENCH_X_SERVER_PID=$X_XVFB_PID session 0 Xvfb || fail "session benchmark in Xvfb failed"
xserver_stop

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
