#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# A classroom on one terminal server: N pupils, each looping a cycle with every delay 0 on an
# X server of its own (Xvfb), every process pinned to the same two cores. For N = 1, 30 and
# 90, the program and the plain Qt step peer in turn, side by side: CPU and PSS per pupil, the
# X servers' CPU and PSS, and the step period's median and p99 (medians over the pupils).
#   bench/classroom.sh [STEPS]   (default 2000 steps a pupil)
#   CLASSROOM_PUPILS="1 30 90"   the class sizes; CLASSROOM_CORES=0,1 the two cores
# Run after ./test.sh has built everything; figures are only worth comparing on an otherwise
# idle machine.
set -uo pipefail
steps=${1:-2000}
pupils_list=${CLASSROOM_PUPILS:-1 30 90}
cores=${CLASSROOM_CORES:-0,1}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUCIMAL_BUILD_DIR:-$top/build}
bin=$build/bench
for exe in lucimal-bench-session lucimal-bench-step-peer; do
    [[ -x $bin/$exe ]] || { echo "classroom: $bin/$exe is not built" >&2; exit 2; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-classroom.XXXXXX") || exit 2
servers=() pupils=()
stop_all() {
    local pid
    for pid in "${pupils[@]}" "${servers[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pupils[@]}" "${servers[@]}"; do
        wait "$pid" 2>/dev/null
    done
    servers=() pupils=()
}
trap 'stop_all; rm -rf "$tmp"' EXIT

export XAUTHORITY=$tmp/Xauthority
: >"$XAUTHORITY"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0 DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$tmp/runtime XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# start_server I: an Xvfb on the two cores; sets display_I and server pid.
displays=()
start_server() {
    local i=$1 n
    local fd=$tmp/display-$i
    xauth -q -f "$XAUTHORITY" add ":$((900 + i))" MIT-MAGIC-COOKIE-1 "$cookie"
    taskset -c "$cores" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -auth "$XAUTHORITY" \
        3>"$fd" >/dev/null 2>&1 </dev/null &
    servers+=("$!")
    for _ in $(seq 100); do
        n=$(tr -dc '0-9' <"$fd" 2>/dev/null)
        [[ -n $n && $(tail -c 1 "$fd" 2>/dev/null) == "" ]] && break
        sleep 0.1
    done
    [[ -n $n ]] || return 1
    xauth -q -f "$XAUTHORITY" add ":$n" MIT-MAGIC-COOKIE-1 "$cookie"
    displays[i]=$n
}

pss_kb() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
mean() { awk '{ s += $1; n++ } END { printf "%.3f", n ? s / n : 0 }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR ? v[int((NR + 1) / 2)] : 0 }'; }

# class KIND N: N pupils of KIND (program or peer) at once; prints one line of figures.
class() {
    local kind=$1 n=$2 i out
    rm -f "$tmp"/pupil-* "$tmp"/pss-*
    for ((i = 0; i < n; i++)); do
        start_server "$i" || { echo "classroom: Xvfb $i did not start" >&2; return 1; }
    done
    local -a start_ticks=()
    for ((i = 0; i < n; i++)); do
        start_ticks[i]=$(cpu_ticks "${servers[i]}")
    done
    local wall_start=$SECONDS
    for ((i = 0; i < n; i++)); do
        out=$tmp/pupil-$i
        if [[ $kind == program ]]; then
            (cd "$build/data" && DISPLAY=:${displays[i]} LUCIMAL_BENCH_X_SERVER_PID=${servers[i]} \
                exec taskset -c "$cores" "$bin/lucimal-bench-session" "$steps" 0 0 Xvfb) \
                >"$out" 2>/dev/null &
        else
            (cd "$build/data" && DISPLAY=:${displays[i]} LUCIMAL_BENCH_X_SERVER_PID=${servers[i]} \
                exec taskset -c "$cores" "$bin/lucimal-bench-step-peer" "$steps") \
                >"$out" 2>/dev/null &
        fi
        pupils+=("$!")
    done
    # Memory once every pupil is looping: its start-up and warm-up take a few seconds each.
    sleep $((8 + n / 6))
    for ((i = 0; i < n; i++)); do
        echo "$(pss_kb "${pupils[i]}") $(pss_kb "${servers[i]}")" >>"$tmp/pss-all"
    done
    for pid in "${pupils[@]}"; do
        wait "$pid"
    done
    local wall=$((SECONDS - wall_start))
    local server_cpu=0
    for ((i = 0; i < n; i++)); do
        server_cpu=$((server_cpu + $(cpu_ticks "${servers[i]}") - start_ticks[i]))
    done
    pupils=()
    local p_median p_p99 p_cpu x_cpu
    if [[ $kind == program ]]; then
        p_median=$(grep -h $'^ROW\tcycle step period, delay 0, Xvfb (ms, median)' "$tmp"/pupil-* | cut -f3 | median)
        p_p99=$(grep -h $'^ROW\tcycle step period, delay 0, Xvfb (ms, p99)' "$tmp"/pupil-* | cut -f3 | median)
        p_cpu=$(grep -h $'^ROW\tCPU while looping, the program, Xvfb' "$tmp"/pupil-* | cut -f3 | mean)
        x_cpu=$(grep -h $'^ROW\tCPU while looping, the X server, Xvfb' "$tmp"/pupil-* | cut -f3 | mean)
    else
        p_median=$(grep -h '^STEP-PEER-PERIODS' "$tmp"/pupil-* | cut -f2 | median)
        p_p99=$(grep -h '^STEP-PEER-PERIODS' "$tmp"/pupil-* | cut -f3 | median)
        p_cpu=$(grep -h $'^STEP-PEER\t' "$tmp"/pupil-* | awk -F '\t' '{ print 100 * $3 / $4 }' | mean)
        x_cpu=$(grep -h $'^STEP-PEER\t' "$tmp"/pupil-* | awk -F '\t' '{ print 100 * $5 / $4 }' | mean)
    fi
    local done_count
    done_count=$(grep -l -e $'^ROW\tcycle step period' -e '^STEP-PEER-PERIODS' "$tmp"/pupil-* 2>/dev/null | wc -l)
    local pss_pupil pss_server
    pss_pupil=$(awk '{ print $1 / 1024 }' "$tmp/pss-all" | mean)
    pss_server=$(awk '{ print $2 / 1024 }' "$tmp/pss-all" | mean)
    stop_all
    printf '%-8s %5d %9d %12s %12s %14s %14s %12s %12s %9s\n' "$kind" "$n" "$done_count" \
        "$p_cpu" "$x_cpu" "$pss_pupil" "$pss_server" "$p_median" "$p_p99" \
        "$(awk -v t="$server_cpu" -v w="$wall" -v n="$n" 'BEGIN { printf "%.1f", (w > 0 ? t / w / n : 0) }')"
}

printf '%-8s %5s %9s %12s %12s %14s %14s %12s %12s %9s\n' who pupils finished \
    "CPU %/pupil" "X CPU %/pupil" "PSS MiB/pupil" "X PSS MiB" "median ms" "p99 ms" "X %/all"
for n in $pupils_list; do
    # Side by side: the program and the peer in turn, each class on the same two cores.
    class program "$n" || exit 1
    class peer "$n" || exit 1
done
