#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# A Wayland session with XWayland, as GNOME's: a real compositor (weston, headless) with its
# X server, Qt's Wayland platform installed, QT_QPA_PLATFORM unset. The program runs as an
# X11 client there: its main menu is an X11 window, maximised, and its about box an X11
# window of its designed size, opened and closed from the keyboard; Alt+Q ends it.
# Exits 77 (skipped) only when weston cannot start on this machine.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    [[ -s ${dir:-}/program.log ]] && { echo "--- program output ---" >&2; tail -n 20 "$dir/program.log" >&2; }
    exit 1
}

[[ -x $build_dir/lucimal ]] || fail "$build_dir/lucimal not built"
for cmd in weston Xwayland dbus-daemon xdotool xwininfo xprop; do
    command -v "$cmd" >/dev/null || fail "$cmd is missing (install the packages of packaging/test-deps.txt)"
done
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
compgen -G "$plugins/platforms/libqwayland-*.so" >/dev/null ||
    fail "Qt's Wayland platform is missing (qt6-wayland, packaging/test-deps.txt)"

dir=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-wayland.XXXXXX") || exit 1
chmod 0700 "$dir"
mkdir -p "$dir"/{runtime,config,cache,data,home}
chmod 0700 "$dir/runtime"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir/home"
export XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/data"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY

# A session bus of the test's own; its address is written once it accepts connections.
dbus-daemon --session --nofork --nosyslog --address="unix:path=$dir/bus" --print-address=1 \
    >"$dir/bus-address" 2>"$dir/bus.log" </dev/null &
pids+=($!)
for ((i = 0; i < 100; i++)); do
    [[ -s $dir/bus-address ]] && break
    sleep 0.1
done
[[ -s $dir/bus-address ]] || fail "no session bus within 10 s"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus-address")
export DBUS_SESSION_BUS_ADDRESS

# The compositor and its X server, which it starts on the first X client and names in its log.
weston --backend=headless-backend.so --xwayland --socket=wayland-lucimal --width=1280 \
    --height=1024 --idle-time=0 --log="$dir/weston.log" >"$dir/weston.out" 2>&1 </dev/null &
weston_pid=$!
pids+=("$weston_pid")
display=""
for ((i = 0; i < 150; i++)); do
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "SKIP: weston cannot run here:" >&2
        tail -n 5 "$dir/weston.log" "$dir/weston.out" >&2
        exit 77
    fi
    display=$(grep -o 'xserver listening on display :[0-9]*' "$dir/weston.log" 2>/dev/null | grep -o ':[0-9]*$')
    [[ -n $display ]] && [[ -S $XDG_RUNTIME_DIR/wayland-lucimal ]] && break
    sleep 0.1
done
[[ -n $display ]] || fail "weston started no X server within 15 s"

# As a desktop session starts it: the session's variables, no platform chosen.
(
    cd "$build_dir/data" || exit 127
    export WAYLAND_DISPLAY=wayland-lucimal DISPLAY=$display XDG_SESSION_TYPE=wayland
    export NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0
    exec ../lucimal
) >"$dir/program.log" 2>&1 </dev/null &
app=$!
pids+=("$app")
export DISPLAY=$display

# x_window NAME: a viewable X11 window titled exactly NAME.
x_window() {
    local id deadline=$((SECONDS + 20))
    while ((SECONDS < deadline)); do
        kill -0 "$app" 2>/dev/null || fail "the program ended while waiting for the window '$1'"
        for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && { echo "$id"; return 0; }
        done
        sleep 0.2
    done
    return 1
}

main=$(x_window LUCIMAL) ||
    fail "no X11 window LUCIMAL after 20 s: the program is not an X11 client of XWayland"
deadline=$((SECONDS + 5))
until xprop -id "$main" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_HORZ; do
    ((SECONDS < deadline)) || fail "the main menu is not maximised ($(xprop -id "$main" _NET_WM_STATE))"
    sleep 0.1
done

# Keys sent to the window itself: XWayland takes no input from outside its compositor.
xdotool key --window "$main" alt+a 2>/dev/null
about=$(x_window "A propos") || fail "Alt+A did not open the about box as an X11 window"
size=$(xwininfo -id "$about" | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w "x" h}')
[[ $size == 298x208 ]] || fail "the about box is $size, not 298x208"
xdotool key --window "$about" Return 2>/dev/null
deadline=$((SECONDS + 5))
while xwininfo -id "$about" 2>/dev/null | grep -q 'IsViewable'; do
    ((SECONDS < deadline)) || fail "Return did not close the about box"
    sleep 0.1
done
xdotool key --window "$main" alt+q 2>/dev/null
deadline=$((SECONDS + 5))
while kill -0 "$app" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "Alt+Q did not end the program"
    sleep 0.1
done
wait "$app" || fail "the program ended with status $?"
echo "PASS: the program runs on X11 through XWayland in a Wayland session"
