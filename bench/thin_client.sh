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

# Start-up PSS, both without MIT-SHM: the program's probe and the peer are started together
# (which one first alternates) and read together 1.5 s later, so that the pages of the shared
# libraries both map are shared alike by whatever else runs on the machine at that moment.
# Read apart, the shared libraries' part moved by up to 9 MiB between two reads a second apart.
# Beside the whole PSS: the anonymous part, the process's own memory, and the PSS of each one's
# own executable file, which no other process maps here (in a classroom every pupil's
# program shares the same file).
pss_read() {
    local exe
    exe=$(readlink "/proc/$1/exe") || exe=-
    awk -v exe="$exe" '
        FILENAME ~ /rollup/ { if (/^Pss:/) pss = $2; if (/^Pss_Anon:/) anon = $2; next }
        /^[0-9a-f]+-[0-9a-f]+ / { own = ($NF == exe) }
        own && /^Pss:/ { file += $2 }
        END { printf "%d %d %d", pss + 0, anon + 0, file + 0 }' \
        "/proc/$1/smaps_rollup" "/proc/$1/smaps" 2>/dev/null || printf '0 0 0'
}
# Where there are cores enough, each of the two runs on a core of its own, the same one in
# every pair, so that neither meets more of the other processes' moves between cores. Run in
# the background, it becomes the program itself (exec), whose process is the one read.
cores=$(nproc)
pinned() {
    local core=$1
    shift
    if ((cores >= 3)) && command -v taskset >/dev/null; then
        exec taskset -c "$core" "$@"
    fi
    exec "$@"
}
pss_pair() {
    local program peer
    if (($1 % 2)); then
        pinned $((cores - 2)) "$bin/lucimal-bench-menu-peer" --probe >/dev/null 2>&1 &
        peer=$!
        pinned $((cores - 1)) "$bin/lucimal-bench-startup-probe" >/dev/null 2>&1 &
        program=$!
    else
        pinned $((cores - 1)) "$bin/lucimal-bench-startup-probe" >/dev/null 2>&1 &
        program=$!
        pinned $((cores - 2)) "$bin/lucimal-bench-menu-peer" --probe >/dev/null 2>&1 &
        peer=$!
    fi
    sleep 1.5
    echo "$(pss_read "$program") $(pss_read "$peer")"
    kill "$program" "$peer" 2>/dev/null
    wait "$program" "$peer" 2>/dev/null
}
: >"$tmp/pss"
for round in $(seq 10); do
    pss_pair "$round" >>"$tmp/pss"
done
awk '{ a[NR] = $1; aa[NR] = $2; ae[NR] = $3; b[NR] = $4; ba[NR] = $5; be[NR] = $6
       r[NR] = ($4 > 0 ? $1 / $4 : 0); ra[NR] = ($5 > 0 ? $2 / $5 : 0) }
    function median(v, n,   i, j, t, w) {
        for (i = 1; i <= n; i++) w[i] = v[i]
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (w[j] < w[i]) { t = w[i]; w[i] = w[j]; w[j] = t }
        return n % 2 ? w[(n + 1) / 2] : (w[n / 2] + w[n / 2 + 1]) / 2
    }
    END {
        n = NR; ratio = median(r, n); anon = median(ra, n)
        printf "ROW\tstart-up PSS, Xvfb over TCP, both without MIT-SHM, read together, against the menu peer (MiB)\t%.3f\t%.3f\t%.2f\tratio <= 1.0\t%s\n",
            median(a, n) / 1024, median(b, n) / 1024, ratio, (ratio > 0 && ratio <= 1.0 ? "met" : "MISSED")
        printf "ROW\tstart-up PSS of anonymous memory, the same starts (MiB)\t%.3f\t%.3f\t%.2f\t-\t-\n",
            median(aa, n) / 1024, median(ba, n) / 1024, anon
        printf "ROW\tstart-up PSS of its own executable file, the same starts (MiB)\t%.3f\t%.3f\t-\t-\t-\n",
            median(ae, n) / 1024, median(be, n) / 1024
    }' "$tmp/pss" >>"$rows"
