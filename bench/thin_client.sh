#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# What a pupil's program costs a thin client's network and memory, as bench/run.sh's rows:
# - the bytes the program writes to its X connection, over TCP to a local Xvfb as to a thin
#   client, per step of a 0-second loop and per lesson click, against the plain Qt step peer;
#   steps and clicks are counted by the picture files they open (strace), the difference of a
#   short and a long run, so that start-up and warm-up fall out;
# - start-up PSS of the program's probe against the menu peer, both without MIT-SHM.
#   bench/thin_client.sh BUILD_DIR ROWS_FILE [STEPS [CLICKS]]
set -uo pipefail
build=$1
rows=$2
steps=${3:-3000}
clicks=${4:-400}
bin=$build/bench
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-thin.XXXXXX") || exit 2
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT

command -v strace >/dev/null || { echo "thin_client: strace is not installed" >&2; exit 2; }

# An X server reached over TCP alone, as a thin client's is.
display=$((200 + $$ % 500))
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY=$tmp/Xauthority
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add "127.0.0.1:$display" MIT-MAGIC-COOKIE-1 "$cookie"
xauth -q -f "$XAUTHORITY" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie"
Xvfb ":$display" -listen tcp -nolisten unix -screen 0 1280x1024x24 -auth "$XAUTHORITY" \
    >"$tmp/xvfb.log" 2>&1 </dev/null &
xvfb=$!
for _ in $(seq 50); do
    xdpyinfo -display "127.0.0.1:$display" >/dev/null 2>&1 && break
    sleep 0.1
done
export DISPLAY=127.0.0.1:$display QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1

# traced NAME COMMAND...: runs COMMAND under strace; prints "bytes opens", the bytes written to
# the socket connected to the X server's port and the picture files opened.
traced() {
    local name=$1
    shift
    strace -f -qq -e trace=connect,write,writev,sendmsg,openat -e signal=none \
        -o "$tmp/$name.trace" "$@" >/dev/null 2>"$tmp/$name.err" || return 1
    awk -v port="$((6000 + display))" '
        /connect\(/ && index($0, "htons(" port ")") && match($0, /connect\([0-9]+/) {
            xfd = substr($0, RSTART + 8, RLENGTH - 8)
        }
        /openat\(.*\.BMP".*= [0-9]+$/ { opens++ }
        match($0, /(write|writev|sendmsg)\([0-9]+/) {
            call = substr($0, RSTART, RLENGTH); sub(/.*\(/, "", call)
            if (call == xfd && match($0, /= [0-9]+$/)) bytes += substr($0, RSTART + 2)
        }
        END { printf "%d %d\n", bytes, opens }' "$tmp/$name.trace"
}

# The loop's ten digits, as the session and the peer program them: files read per step.
digits=(63 6 91 79 102 109 125 7 127 111)
changed=0
for ((i = 0; i < 10; i++)); do
    x=$((digits[i] ^ digits[(i + 9) % 10]))
    while ((x)); do
        changed=$((changed + (x & 1)))
        x=$((x >> 1))
    done
done
opens_per_step=$(awk -v c="$changed" 'BEGIN { print c / 10 }')

cd "$build/data" || exit 2
short=$((steps / 3))
read -r pb1 po1 < <(traced program-short "$bin/lucimal-bench-session" "$short" 0 0 Xvfb) || exit 2
read -r pb2 po2 < <(traced program-long "$bin/lucimal-bench-session" "$steps" 0 0 Xvfb) || exit 2
read -r qb1 qo1 < <(traced peer-short "$bin/lucimal-bench-step-peer" 1000) || exit 2
read -r qb2 qo2 < <(traced peer-long "$bin/lucimal-bench-step-peer" "$((1000 + steps - short))") ||
    exit 2
read -r cb1 co1 < <(traced clicks-short "$bin/lucimal-bench-session" 1000 100 0 Xvfb) || exit 2
read -r cb2 co2 < <(traced clicks-long "$bin/lucimal-bench-session" 1000 "$((100 + clicks))" 0 Xvfb) ||
    exit 2

awk -v pb="$((pb2 - pb1))" -v po="$((po2 - po1))" -v qb="$((qb2 - qb1))" -v qo="$((qo2 - qo1))" \
    -v cb="$((cb2 - cb1))" -v co="$((co2 - co1))" -v per="$opens_per_step" 'BEGIN {
    program = po > 0 ? pb / (po / per) : 0
    peer = qo > 0 ? qb / (qo / per) : 0
    click = co > 0 ? cb / (co / 8) : 0
    printf "ROW\tX bytes written per cycle step, delay 0, TCP to Xvfb (bytes; the plain Qt peer)\t%.0f\t%.0f\t%.3f\t<= 1024 bytes\t%s\n",
        program, peer, (peer > 0 ? program / peer : 0), (program > 0 && program <= 1024 ? "met" : "MISSED")
    printf "ROW\tX bytes written per lesson click, TCP to Xvfb (bytes)\t%.0f\t-\t-\t<= 4096 bytes\t%s\n",
        click, (click > 0 && click <= 4096 ? "met" : "MISSED")
}' >>"$rows"

# Start-up PSS, both without MIT-SHM: each started in turn, read 1.5 s after its start. The
# shared libraries' part of PSS follows whatever else maps them on the machine (other users'
# Qt programs); the anonymous part, the process's own memory, is shown beside it.
pss() {
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 1.5
    awk '/^Pss:/ { pss = $2 } /^Pss_Anon:/ { anon = $2 } END { print pss + 0, anon + 0 }' \
        "/proc/$pid/smaps_rollup" 2>/dev/null || echo "0 0"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
: >"$tmp/pss"
for _ in 1 2 3 4 5; do
    read -r a aa < <(pss "$bin/lucimal-bench-startup-probe")
    read -r b ba < <(pss "$bin/lucimal-bench-menu-peer" --probe)
    echo "$a $b $aa $ba" >>"$tmp/pss"
done
awk '{ a[NR] = $1; b[NR] = $2; aa[NR] = $3; ba[NR] = $4
       r[NR] = ($2 > 0 ? $1 / $2 : 0); ra[NR] = ($4 > 0 ? $3 / $4 : 0) }
    function median(v, n,   i, j, t) {
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return v[int((n + 1) / 2)]
    }
    END {
        n = NR; ratio = median(r, n); anon = median(ra, n)
        printf "ROW\tstart-up PSS, Xvfb over TCP, both without MIT-SHM, against the menu peer (MiB)\t%.3f\t%.3f\t%.2f\tratio <= 1.0\t%s\n",
            median(a, n) / 1024, median(b, n) / 1024, ratio, (ratio <= 1.0 ? "met" : "MISSED")
        printf "ROW\tstart-up PSS of anonymous memory, the same starts (MiB)\t%.3f\t%.3f\t%.2f\t-\t-\n",
            median(aa, n) / 1024, median(ba, n) / 1024, anon
    }' "$tmp/pss" >>"$rows"
