#!/usr/bin/env bash
# Builds the benchmarks and runs them on this machine, each figure next to its floor (the
# cheapest thing that does the same job); prints one table and exits non-zero when a target
# is missed. Takes a few minutes, most of it the 10,000 steps of the cycle loop.
#   bench/run.sh [STEPS [CLICKS [PRINTS [RUNS]]]]
#     STEPS   cycle steps looped with every delay 0 (default 10000)
#     CLICKS  lesson clicks (default 1000)
#     PRINTS  reports printed to PDF (default 20)
#     RUNS    starts of each program and its floor, per platform (default 15)
set -euo pipefail
steps=${1:-10000}
clicks=${2:-1000}
prints=${3:-20}
runs=${4:-15}

source "$(dirname "$0")/../scripts/setup.sh"
install_missing_packages
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target lucimal lucimal-bench-minimal lucimal-bench-startup-probe \
    lucimal-bench-launch lucimal-bench-session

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
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING

bin="$build/bench"
rows="$tmp/rows"
: >"$rows"
cd "$build/data"

step() { printf '== %s\n' "$*" >&2; }

step "start-up offscreen, $runs runs of each"
QT_QPA_PLATFORM=offscreen "$bin/lucimal-bench-launch" probe "$runs" offscreen \
    LUCIMAL "$bin/lucimal-bench-startup-probe" -- \
    Minimal "$bin/lucimal-bench-minimal" --probe >>"$rows" || fail "offscreen start-up failed"
QT_QPA_PLATFORM=offscreen LUCIMAL_BENCH_NO_TARGET=1 "$bin/lucimal-bench-launch" probe "$runs" \
    "offscreen, floor with one caption" \
    LUCIMAL "$bin/lucimal-bench-startup-probe" -- \
    Minimal "$bin/lucimal-bench-minimal" --probe --text >>"$rows" ||
    fail "offscreen start-up failed"

step "start-up in Xvfb with openbox, $runs runs of each"
xserver_start || fail "no X server for the start-up benchmark"
QT_QPA_PLATFORM=xcb "$bin/lucimal-bench-launch" x "$runs" Xvfb \
    LUCIMAL "$build/lucimal" -- Minimal "$bin/lucimal-bench-minimal" >>"$rows" ||
    fail "start-up in Xvfb failed"
QT_QPA_PLATFORM=xcb LUCIMAL_BENCH_NO_TARGET=1 "$bin/lucimal-bench-launch" x "$runs" \
    "Xvfb, floor with one caption" \
    LUCIMAL "$build/lucimal" -- Minimal "$bin/lucimal-bench-minimal" --text >>"$rows" ||
    fail "start-up in Xvfb failed"
xserver_stop

step "session offscreen: $clicks lesson clicks, $steps cycle steps, $prints reports"
QT_QPA_PLATFORM=offscreen "$bin/lucimal-bench-session" "$steps" "$clicks" "$prints" \
    2> >(grep -v 'propagateSizeHints' >&2) >>"$rows" || fail "session benchmark failed"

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
