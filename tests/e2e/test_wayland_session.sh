#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Wayland sessions with XWayland, Qt's Wayland platform installed and QT_QPA_PLATFORM unset:
# GNOME's own compositor (mutter, headless, on a virtual monitor) and weston's headless back
# end. The program runs as an X11 client there: its main menu is an X11 window, maximised.
# Under mutter, which places X11 windows where they ask, the lesson and the display window
# stand at their designed places and the lesson is active; weston places every window itself,
# so there the about box is only checked to be an X11 window of its designed size.
# Exits 77 (skipped) only when neither compositor can start on this machine.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    [[ -s ${dir:-}/program.log ]] && { echo "--- program output ---" >&2; tail -n 20 "$dir/program.log" >&2; }
    exit 1
}

[[ -x $build_dir/lucimal ]] || fail "$build_dir/lucimal not built"
for cmd in mutter weston Xwayland dbus-daemon xdotool xwininfo xprop; do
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

# start_compositor NAME: the compositor and its X server, named in its log once it listens;
# sets compositor_pid, DISPLAY and XAUTHORITY. Fails (status 1) when the compositor cannot run.
start_compositor() {
    local log="$dir/$1.log" i
    case $1 in
    weston)
        weston --backend=headless-backend.so --xwayland --socket=wayland-lucimal --width=1280 \
            --height=1024 --idle-time=0 --log="$log" >"$dir/weston.out" 2>&1 </dev/null &
        ;;
    mutter)
        mutter --wayland --headless --virtual-monitor 1280x1024 --wayland-display=wayland-lucimal \
            >"$log" 2>&1 </dev/null &
        ;;
    esac
    compositor_pid=$!
    pids+=("$compositor_pid")
    display=""
    for ((i = 0; i < 300; i++)); do
        kill -0 "$compositor_pid" 2>/dev/null || return 1
        case $1 in
        weston) display=$(grep -o 'xserver listening on display :[0-9]*' "$log" 2>/dev/null | grep -o ':[0-9]*$') ;;
        mutter) display=$(grep -o 'Using public X11 display :[0-9]*' "$log" | grep -o ':[0-9]*$') ;;
        esac
        [[ -n $display && -S $XDG_RUNTIME_DIR/wayland-lucimal ]] && break
        display=""
        sleep 0.1
    done
    [[ -n $display ]] || fail "$1 started no X server within 30 s"
    XAUTHORITY=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -n 1)
    export DISPLAY=$display XAUTHORITY
}

stop_compositor() {
    kill -TERM "$app" "$compositor_pid" 2>/dev/null
    wait "$app" "$compositor_pid" 2>/dev/null
    rm -f "$XDG_RUNTIME_DIR"/wayland-lucimal*
    unset DISPLAY XAUTHORITY
}

# start_program: as a desktop session starts it, the session's variables, no platform chosen.
start_program() {
    (
        cd "$build_dir/data" || exit 127
        export WAYLAND_DISPLAY=wayland-lucimal XDG_SESSION_TYPE=wayland
        export NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0
        exec ../lucimal
    ) >"$dir/program.log" 2>&1 </dev/null &
    app=$!
    pids+=("$app")
}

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

# main_menu_maximised: the main menu is an X11 window, maximised; sets main.
main_menu_maximised() {
    main=$(x_window LUCIMAL) ||
        fail "[$1] no X11 window LUCIMAL after 20 s: the program is not an X11 client of XWayland"
    local deadline=$((SECONDS + 5))
    until xprop -id "$main" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_HORZ; do
        ((SECONDS < deadline)) || fail "[$1] the main menu is not maximised ($(xprop -id "$main" _NET_WM_STATE))"
        sleep 0.1
    done
}

# wait_outer ID "X Y" WHAT: the window's frame stands at X, Y.
wait_outer() {
    local deadline=$((SECONDS + 5)) x y l t now
    while :; do
        read -r x y <<<"$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$NF} /Absolute upper-left Y:/ {y=$NF} END {print x, y}')"
        read -r l _ t _ <<<"$(xprop -id "$1" -notype _NET_FRAME_EXTENTS | grep -o '=.*' | tr -d '=,')"
        now="$((x - ${l:-0})) $((y - ${t:-0}))"
        [[ $now == "$2" ]] && return 0
        ((SECONDS < deadline)) || fail "[mutter] $3 stands at $now, not at $2"
        sleep 0.1
    done
}

# quit_program NAME: Alt+Q into the main menu, the active window (sent to it where the X server
# takes no input from outside).
quit_program() {
    if [[ $1 == mutter ]]; then
        xdotool mousemove --window "$main" 1100 900 click 1
        local deadline=$((SECONDS + 5))
        until [[ $(($(xprop -root -notype _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-fA-F]*'))) == $((main)) ]]; do
            ((SECONDS < deadline)) || fail "[mutter] a click on the main menu does not make it active"
            sleep 0.1
        done
        xdotool key alt+q
    else
        xdotool key --window "$main" alt+q 2>/dev/null
    fi
    local deadline=$((SECONDS + 5))
    while kill -0 "$app" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "[$1] Alt+Q did not end the program"
        sleep 0.1
    done
    wait "$app" || fail "[$1] the program ended with status $?"
}

ran=0
# GNOME: the lesson, opened with a click, stands at 3, 25 and the display window at 502, 47.
if start_compositor mutter; then
    ran=$((ran + 1))
    start_program
    main_menu_maximised mutter
    xdotool mousemove --window "$main" 92 158 click 1
    lesson=$(x_window "Agir sur les segments") || fail "[mutter] the lesson did not open as an X11 window"
    display_window=$(x_window Afficheur) || fail "[mutter] the display window did not open as an X11 window"
    wait_outer "$lesson" "3 25" "the lesson"
    wait_outer "$display_window" "502 47" "the display window"
    deadline=$((SECONDS + 5))
    until [[ $(($(xprop -root -notype _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-fA-F]*'))) == $((lesson)) ]]; do
        ((SECONDS < deadline)) || fail "[mutter] the lesson is not the active window"
        sleep 0.1
    done
    quit_program mutter
    stop_compositor
    echo "PASS: [mutter] X11 windows at their designed places in a GNOME Wayland session"
else
    echo "mutter cannot run a Wayland session here:" >&2
    tail -n 5 "$dir/mutter.log" >&2
fi

# weston: keys sent to the windows themselves (this XWayland takes no input from outside).
if start_compositor weston; then
    ran=$((ran + 1))
    start_program
    main_menu_maximised weston
    xdotool key --window "$main" alt+a 2>/dev/null
    about=$(x_window "A propos") || fail "[weston] Alt+A did not open the about box as an X11 window"
    size=$(xwininfo -id "$about" | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w "x" h}')
    [[ $size == 298x208 ]] || fail "[weston] the about box is $size, not 298x208"
    xdotool key --window "$about" Return 2>/dev/null
    deadline=$((SECONDS + 5))
    while xwininfo -id "$about" 2>/dev/null | grep -q 'IsViewable'; do
        ((SECONDS < deadline)) || fail "[weston] Return did not close the about box"
        sleep 0.1
    done
    quit_program weston
    stop_compositor
    echo "PASS: [weston] X11 windows in a weston session"
else
    echo "weston cannot run here:" >&2
    tail -n 5 "$dir/weston.log" "$dir/weston.out" >&2
fi

((ran > 0)) || { echo "SKIP: no Wayland compositor can run here" >&2; exit 77; }
