# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# A private X server with a window manager, and the few helpers that
# end-to-end tests need to drive and look at the program.
#
#   source "$LUCIMAL_SOURCE_DIR/tests/harness/xserver.sh"
#   harness_cleanup_on_exit          # whatever happens, nothing is left running
#   xserver_start                    # Xvfb + $X_WM (openbox), exports DISPLAY
#                                    # (X_SCREEN_W, X_SCREEN_H, X_SCREEN_DEPTH: its screen)
#   harness_spawn "$LUCIMAL_BUILD_DIR/data" "$LUCIMAL_BUILD_DIR/lucimal"
#   win=$(x_wait_window LUCIMAL 20) || harness_fail "no main window"
#   x_key alt+q
#   x_wait_exit "$HARNESS_PID" 10 || harness_fail "bad exit status $?"
#
# Every X server gets its display number from Xvfb itself (-displayfd) and
# its own cookie file, so tests can run in parallel. Needs xvfb, xauth, the
# window managers of X_WMS, xdotool, x11-utils and imagemagick
# (packaging/test-deps.txt).

X_DIR=""
X_XVFB_PID=""
X_WM_PID=""
X_BUS_PID=""
X_SCREEN_W=1280
X_SCREEN_H=1024
# Bits per pixel of the screen: 24, or 8 for a server with a colour map of 256 entries.
X_SCREEN_DEPTH=${X_SCREEN_DEPTH:-24}
HARNESS_PID=""
HARNESS_LOG=""
HARNESS_PIDS=()
_HARNESS_TMP=""

_x_log() { printf 'x: %s\n' "$*" >&2; }

# Made in the test's own shell (never inside $(...), where it would be
# forgotten and so never removed).
_harness_ensure_tmp() {
    if [[ -z $_HARNESS_TMP || ! -d $_HARNESS_TMP ]]; then
        _HARNESS_TMP=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-e2e.XXXXXX") || return 1
    fi
}

# harness_tmpdir: prints a private folder for the test, removed by the
# cleanup (made by harness_cleanup_on_exit).
harness_tmpdir() {
    _harness_ensure_tmp && echo "$_HARNESS_TMP"
}

xserver_start() {
    if [[ -n $X_XVFB_PID ]]; then
        _x_log "already started"
        return 1
    fi
    local cmd
    for cmd in Xvfb xauth xprop xwininfo xdotool import convert compare; do
        command -v "$cmd" >/dev/null || {
            _x_log "$cmd is missing (install the packages of packaging/test-deps.txt)"
            return 1
        }
    done
    X_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-x.XXXXXX") || return 1
    mkdir -p "$X_DIR"/{config,cache,data}

    # The server reads every cookie of its -auth file whatever its display,
    # so write one under a placeholder now and under the real number once
    # Xvfb has chosen it.
    local cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    export XAUTHORITY="$X_DIR/Xauthority"
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add :1999 MIT-MAGIC-COOKIE-1 "$cookie" || return 1

    Xvfb -displayfd 3 -screen 0 "${X_SCREEN_W}x${X_SCREEN_H}x${X_SCREEN_DEPTH}" -nolisten tcp \
        -auth "$XAUTHORITY" -noreset \
        3>"$X_DIR/display" >"$X_DIR/xvfb.log" 2>&1 </dev/null &
    X_XVFB_PID=$!

    local i n=""
    for ((i = 0; i < 150; i++)); do
        if ! kill -0 "$X_XVFB_PID" 2>/dev/null; then
            _x_log "Xvfb exited at start:"
            cat "$X_DIR/xvfb.log" >&2
            X_XVFB_PID=""
            xserver_stop
            return 1
        fi
        # Xvfb writes the number and a newline once it accepts clients.
        if [[ -s $X_DIR/display ]] && [[ $(tail -c 1 "$X_DIR/display") == "" ]]; then
            n=$(tr -dc '0-9' <"$X_DIR/display")
            [[ -n $n ]] && break
        fi
        sleep 0.1
    done
    if [[ -z $n ]]; then
        _x_log "Xvfb did not start within 15 s"
        xserver_stop
        return 1
    fi
    export DISPLAY=":$n"
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie" || {
        xserver_stop
        return 1
    }

    # Qt wants a runtime folder of mode 0700; keep the caller's if usable.
    if [[ -z ${XDG_RUNTIME_DIR:-} || ! -d $XDG_RUNTIME_DIR || ! -O $XDG_RUNTIME_DIR ]]; then
        mkdir "$X_DIR/runtime" && chmod 0700 "$X_DIR/runtime"
        export XDG_RUNTIME_DIR="$X_DIR/runtime"
    fi

    _x_start_session_bus && _x_start_wm || {
        xserver_stop
        return 1
    }
}

# A session bus of the test's own, as a desktop session has one: the window
# manager and the program find it, and nothing starts one behind the test's
# back (with dbus-x11 installed, libdbus launches a bus of its own for a
# program that finds none, writes ~/.dbus and leaves the bus running).
_x_start_session_bus() {
    command -v dbus-daemon >/dev/null || {
        _x_log "dbus-daemon is missing (install the packages of packaging/test-deps.txt)"
        return 1
    }
    # The daemon writes its address once it accepts connections.
    dbus-daemon --session --nofork --nosyslog --address="unix:path=$X_DIR/bus" \
        --print-address=1 >"$X_DIR/bus-address" 2>"$X_DIR/bus.log" </dev/null &
    X_BUS_PID=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -s $X_DIR/bus-address ]] && break
        kill -0 "$X_BUS_PID" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s $X_DIR/bus-address ]] || {
        _x_log "no session bus within 10 s:"
        cat "$X_DIR/bus.log" >&2
        return 1
    }
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$X_DIR/bus-address")
    export DBUS_SESSION_BUS_ADDRESS
}

# The window manager named by X_WM (openbox unless set), in its own default
# configuration: what a school desktop gets out of the box. It has its own
# home, config, cache and data folders, and a GSettings database of its own
# (dconf, in those folders, also for what the session bus starts for it), so
# nothing of the user's is read or written, and no session manager is
# contacted.
X_WMS=(openbox icewm fluxbox mutter marco xfwm4)

_x_start_wm() {
    local wm=${X_WM:-openbox} name
    local home="$X_DIR/home"
    mkdir -p "$home"
    # The name each one gives its check window.
    case $wm in
    openbox) name=Openbox ;;
    icewm) name=IceWM ;;
    fluxbox) name=Fluxbox ;;
    mutter) name=Mutter ;;
    marco) name="Metacity (Marco)" ;;
    xfwm4) name=Xfwm4 ;;
    *)
        _x_log "unknown window manager '$wm' (X_WM is one of ${X_WMS[*]})"
        return 1
        ;;
    esac
    command -v "$wm" >/dev/null || {
        _x_log "$wm is missing (install the packages of packaging/test-deps.txt)"
        return 1
    }
    local cmd=("$wm")
    case $wm in
    openbox) cmd+=(--sm-disable) ;;
    # Its private folder is empty, so it reads only the shipped preferences.
    icewm) mkdir -p "$home/.icewm" ;;
    # With no init file of its own, it keeps its built-in defaults.
    fluxbox) mkdir -p "$home/.fluxbox" && cmd+=(-rc "$home/.fluxbox/init") ;;
    # GNOME on Xorg: mutter as an X11 window manager and compositor.
    mutter) cmd+=(--x11 --replace --sm-disable) ;;
    marco) cmd+=(--replace --sm-disable) ;;
    xfwm4) cmd+=(--replace --sm-client-disable) ;;
    esac
    # Settings daemons the bus starts on demand (dconf's writer, xfconfd) get the same
    # private folders as the manager.
    local env=(HOME="$home" XDG_CONFIG_HOME="$X_DIR/config" XDG_CACHE_HOME="$X_DIR/cache"
        XDG_DATA_HOME="$X_DIR/data" XDG_CONFIG_DIRS=/etc/xdg XDG_DATA_DIRS=/usr/local/share:/usr/share
        DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR")
    dbus-update-activation-environment "${env[@]}" 2>>"$X_DIR/wm.log" || {
        _x_log "cannot set the session bus's environment"
        return 1
    }
    (
        unset SESSION_MANAGER XDG_SESSION_TYPE WAYLAND_DISPLAY GSETTINGS_BACKEND
        export "${env[@]}" ICEWM_PRIVCFG="$home/.icewm"
        exec "${cmd[@]}"
    ) >"$X_DIR/wm.log" 2>&1 </dev/null &
    X_WM_PID=$!

    # The window manager is up once the root names a check window that
    # itself carries the manager's name, and it has published a work area.
    # mutter and marco take a while on a busy machine.
    local i check wmname
    for ((i = 0; i < 400; i++)); do
        if ! kill -0 "$X_WM_PID" 2>/dev/null; then
            _x_log "$wm exited at start:"
            cat "$X_DIR/wm.log" >&2
            X_WM_PID=""
            return 1
        fi
        check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-fA-F]*') || true
        if [[ -n $check ]]; then
            wmname=$(xprop -id "$check" -notype _NET_WM_NAME 2>/dev/null) || true
            if [[ $wmname == *\"$name* ]] && xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; then
                return 0
            fi
        fi
        sleep 0.1
    done
    _x_log "$wm did not start within 40 s (check window: ${check:-none} ${wmname:-})"
    cat "$X_DIR/wm.log" >&2
    return 1
}

_x_kill() {
    local pid=$1 i
    [[ -n $pid ]] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 30; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

# xserver_stop: kills the window manager and Xvfb and removes their folder.
xserver_stop() {
    _x_kill "$X_WM_PID"
    X_WM_PID=""
    _x_kill "$X_XVFB_PID"
    X_XVFB_PID=""
    if [[ -n $X_BUS_PID ]]; then
        _x_kill "$X_BUS_PID"
        X_BUS_PID=""
        unset DBUS_SESSION_BUS_ADDRESS
    fi
    if [[ -n $X_DIR && -d $X_DIR ]]; then
        [[ ${XDG_RUNTIME_DIR:-} == "$X_DIR/runtime" ]] && unset XDG_RUNTIME_DIR
        rm -rf "$X_DIR"
    fi
    X_DIR=""
    unset DISPLAY XAUTHORITY
    return 0
}

# harness_spawn DIR COMMAND [ARGS...]: starts COMMAND in DIR in the
# background, in a session of its own so that it and its children can be
# killed together; sets HARNESS_PID and HARNESS_LOG (its output). The
# program gets fresh config, cache and data folders, so the user's saved
# settings never change what a test sees. HARNESS_ACCESSIBLE=1 turns Qt's
# accessibility on (see atspi.sh), HARNESS_SCALE sets QT_SCALE_FACTOR.
harness_spawn() {
    local dir=$1
    shift
    _harness_ensure_tmp || return 1
    local tmp=$_HARNESS_TMP
    local n=${#HARNESS_PIDS[@]}
    mkdir -p "$tmp/home-$n"/{config,cache,data}
    HARNESS_LOG="$tmp/spawn-$n.log"
    (
        cd "$dir" || exit 127
        export QT_QPA_PLATFORM=xcb
        export XDG_CONFIG_HOME="$tmp/home-$n/config" XDG_CACHE_HOME="$tmp/home-$n/cache"
        export XDG_DATA_HOME="$tmp/home-$n/data"
        unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
        if [[ -n ${HARNESS_ACCESSIBLE:-} ]]; then
            # Through the private accessibility bus of tests/harness/atspi.sh.
            export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
        else
            export NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0
        fi
        [[ -n ${HARNESS_SCALE:-} ]] && export QT_SCALE_FACTOR=$HARNESS_SCALE
        exec setsid -w "$@"
    ) >"$HARNESS_LOG" 2>&1 </dev/null &
    HARNESS_PID=$!
    HARNESS_PIDS+=("$HARNESS_PID")
}

# harness_program_pid EXE: the process id of the program last spawned, EXE: the spawned
# process itself, or the one setsid started for it. Empty when neither runs EXE.
harness_program_pid() {
    local exe pid=$HARNESS_PID
    exe=$(readlink -f "$1")
    if [[ $(readlink "/proc/$pid/exe" 2>/dev/null) != "$exe" ]]; then
        pid=$(cat /proc/"$HARNESS_PID"/task/*/children 2>/dev/null | awk '{ print $1; exit }')
    fi
    [[ -n $pid && $(readlink "/proc/$pid/exe" 2>/dev/null) == "$exe" ]] && echo "$pid"
}

# harness_fail MESSAGE: reports, keeps a screenshot of the screen when the
# build folder is known, shows the program's output, and exits 1.
harness_fail() {
    printf 'FAIL: %s\n' "$*" >&2
    if [[ -n $X_XVFB_PID && -n ${LUCIMAL_BUILD_DIR:-} ]]; then
        local dir="$LUCIMAL_BUILD_DIR/Testing/e2e-failures"
        local shot
        shot="$dir/$(basename "$0" .sh)${X_WM:+-$X_WM}.png"
        mkdir -p "$dir" && x_screenshot "$shot" 2>/dev/null && printf 'screen: %s\n' "$shot" >&2
    fi
    if [[ -n $X_DIR && -s $X_DIR/wm.log ]]; then
        echo "--- window manager output (last lines) ---" >&2
        tail -n "${HARNESS_WM_LOG_LINES:-10}" "$X_DIR/wm.log" >&2
    fi
    if [[ -n $HARNESS_LOG && -s $HARNESS_LOG ]]; then
        echo "--- program output (last lines) ---" >&2
        tail -n 40 "$HARNESS_LOG" >&2
    fi
    exit 1
}

_harness_cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    local pid
    for pid in "${HARNESS_PIDS[@]}"; do
        # The whole session first, then the process itself in case setsid forked.
        kill -TERM -- "-$pid" 2>/dev/null
        _x_kill "$pid"
        kill -KILL -- "-$pid" 2>/dev/null
    done
    HARNESS_PIDS=()
    declare -F cups_stop >/dev/null && cups_stop
    xserver_stop
    [[ -n $_HARNESS_TMP && -d $_HARNESS_TMP ]] && rm -rf "$_HARNESS_TMP"
    _HARNESS_TMP=""
    exit "$status"
}

# harness_cleanup_on_exit: on exit, error or signal, kills every spawned
# program, the private cupsd if any, the window manager and Xvfb.
harness_cleanup_on_exit() {
    _harness_ensure_tmp || return 1
    trap _harness_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
}

# x_wait_window NAME [TIMEOUT]: waits until a managed window titled exactly
# NAME is mapped and prints its id.
x_wait_window() {
    local name=$1 timeout=${2:-10}
    local deadline=$((SECONDS + timeout)) id
    while :; do
        for id in $(xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-fA-F]*'); do
            [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$name" ]] || continue
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
                echo "$id"
                return 0
            fi
        done
        if ((SECONDS >= deadline)); then
            _x_log "no window titled '$name' after ${timeout} s; windows are:"
            for id in $(xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-fA-F]*'); do
                printf '  %s %s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)" >&2
            done
            return 1
        fi
        sleep 0.1
    done
}

# x_windows_titled NAME: prints how many managed windows are titled exactly NAME.
x_windows_titled() {
    local id count=0
    for id in $(xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-fA-F]*'); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && count=$((count + 1))
    done
    echo "$count"
}

# x_wait_gone ID [TIMEOUT]: waits until the window is destroyed or unmapped.
x_wait_gone() {
    local id=$1 timeout=${2:-10}
    local deadline=$((SECONDS + timeout)) info
    while :; do
        info=$(xwininfo -id "$id" 2>/dev/null) || return 0
        [[ $info == *'Map State: IsViewable'* ]] || return 0
        if ((SECONDS >= deadline)); then
            _x_log "window $id still shown after ${timeout} s"
            return 1
        fi
        sleep 0.1
    done
}

# x_window_geometry ID: prints "x y w h" of the client area, x and y from the
# screen's corner. (xdotool's getwindowgeometry gets the position wrong
# for reparented windows; xwininfo's absolute corner is right.)
x_window_geometry() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    awk '/Absolute upper-left X:/ {x=$NF} /Absolute upper-left Y:/ {y=$NF}
         /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
         END {if (w == "") exit 1; print x, y, w, h}' <<<"$info"
}

# x_frame_extents ID: prints "left right top bottom" of the decorations.
x_frame_extents() {
    local v
    v=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | grep -o '=.*' | tr -d '=,') || true
    local l r t b
    read -r l r t b <<<"$v"
    echo "${l:-0} ${r:-0} ${t:-0} ${b:-0}"
}

# x_workarea: prints "x y w h" of the screen less panels and struts.
x_workarea() {
    local v
    v=$(xprop -root -notype _NET_WORKAREA 2>/dev/null | grep -o '=.*' | tr -d '=,') || true
    [[ -n $v ]] || return 1
    # One rectangle per desktop; there is a single desktop.
    local x y w h
    read -r x y w h _ <<<"$v"
    echo "$x $y $w $h"
}

# x_window_state ID: prints the window's _NET_WM_STATE atoms, one a line.
x_window_state() {
    xprop -id "$1" -notype _NET_WM_STATE 2>/dev/null | grep -o '_NET_WM_STATE_[A-Z_]*'
}

# x_wait_maximised ID [TIMEOUT]: waits until the window manager has maximised the window
# across the screen.
x_wait_maximised() {
    local id=$1 timeout=${2:-5}
    local deadline=$((SECONDS + timeout))
    until [[ $(x_window_state "$id") == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# x_active_window: prints the id of the focused window (as hex).
x_active_window() {
    xprop -root -notype _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-fA-F]*' | head -n 1
}

# x_wait_active ID [TIMEOUT]: waits until the window has the focus: the window manager
# names it active and X sends it the keys. Some managers publish the first before they
# move the keyboard, and a key typed in between goes to the window that had it.
x_wait_active() {
    local id=$1 timeout=${2:-5}
    local deadline=$((SECONDS + timeout)) active keys
    while :; do
        active=$(x_active_window) || true
        keys=$(xdotool getwindowfocus 2>/dev/null) || true
        [[ -n $active && -n $keys ]] && (($(printf '%d' "$active") == $(printf '%d' "$id"))) &&
            ((keys == $(printf '%d' "$id"))) && return 0
        if ((SECONDS >= deadline)); then
            _x_log "window $id not focused after ${timeout} s (active: ${active:-none}, keys to: ${keys:-none})"
            return 1
        fi
        sleep 0.1
    done
}

# x_focus ID: asks the window manager to focus and raise the window.
x_focus() {
    timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null ||
        timeout 5 xdotool windowfocus --sync "$1"
}

# x_key KEYS...: types key combinations (xdotool names: alt+a Return) into
# the focused window, with whatever modifiers are held released first.
x_key() {
    xdotool key --clearmodifiers "$@"
}

# x_type TEXT: types text into the focused window.
x_type() {
    xdotool type --clearmodifiers --delay 20 "$1"
}

# x_click_at ID X Y: left click at (X,Y) of the window's client area.
x_click_at() {
    # No --sync: it waits for a motion that never comes when the pointer is already there;
    # the server handles the move before the click all the same.
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# x_open_statement_of_exercise_2 MAIN: as a pupil does, "Exercice numéro 2" (the main
# menu's button at 185, 0, 241 x 96) opens the cycle programmer, whose Alt+T opens the
# statement. Sets X_PROG and X_STATEMENT; a window that does not come fails the test.
x_open_statement_of_exercise_2() {
    x_click_at "$1" $((185 + 120)) 48
    X_PROG=$(x_wait_window "Cycle avec temporisations" 10) ||
        harness_fail "\"Exercice numéro 2\" did not open the cycle programmer"
    x_wait_active "$X_PROG" 5 || x_focus "$X_PROG" ||
        harness_fail "the cycle programmer does not get the focus"
    x_key alt+t
    X_STATEMENT=$(x_wait_window "Exercice 2 - Cycle temporisé" 10) ||
        harness_fail "Alt+T did not open the window \"Exercice 2 - Cycle temporisé\""
}

# x_screenshot FILE [ID]: PNG of the whole screen, or of one window's client area.
x_screenshot() {
    local file=$1 id=${2:-root}
    # No date chunks: a picture that did not change stays the same file.
    import -silent -window "$id" -strip -define png:exclude-chunks=date,time "png:$file"
}

# x_wait_painted ID [TIMEOUT]: waits until two grabs of the window a moment
# apart are the same, i.e. the program has finished painting it.
x_wait_painted() {
    local id=$1 timeout=${2:-5}
    local deadline=$((SECONDS + timeout)) prev="" now
    while :; do
        now=$(import -silent -window "$id" rgb:- 2>/dev/null | md5sum)
        [[ -n $prev && $now == "$prev" ]] && return 0
        if ((SECONDS >= deadline)); then
            _x_log "window $id still changing after ${timeout} s"
            return 1
        fi
        prev=$now
        sleep 0.2
    done
}

# x_pixel FILE X Y: prints the colour of one pixel as "R G B" (0-255).
x_pixel() {
    local out
    out=$(convert "$1" -crop "1x1+$2+$3" +repage -alpha off -depth 8 txt:- 2>/dev/null |
        grep -v '^#' | head -n 1)
    [[ $out =~ \(([0-9]+),([0-9]+),([0-9]+) ]] || {
        _x_log "no pixel at $2,$3 in $1"
        return 1
    }
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]}"
}

# x_image_size FILE: prints "w h".
x_image_size() {
    identify -format '%w %h\n' "$1" 2>/dev/null | head -n 1
}

# x_region_matches SCREENSHOT X Y REFERENCE: true when the part of the
# screenshot at (X,Y), as large as the reference picture, equals it pixel
# for pixel (RGB, alpha ignored); otherwise says how many pixels differ.
x_region_matches() {
    local shot=$1 x=$2 y=$3 ref=$4 size w h tmp diff
    size=$(x_image_size "$ref") || return 2
    read -r w h <<<"$size"
    [[ -n $w ]] || { _x_log "cannot read $ref"; return 2; }
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-cmp.XXXXXX") || return 2
    if ! convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -alpha off -depth 8 "ppm:$tmp/a.ppm" ||
        ! convert "$ref" -alpha off -depth 8 "ppm:$tmp/b.ppm"; then
        rm -rf "$tmp"
        return 2
    fi
    if [[ $(x_image_size "$tmp/a.ppm") != "$w $h" ]]; then
        _x_log "region ${w}x${h}+${x}+${y} is outside $shot"
        rm -rf "$tmp"
        return 1
    fi
    diff=$(compare -metric AE "$tmp/a.ppm" "$tmp/b.ppm" null: 2>&1)
    rm -rf "$tmp"
    [[ $diff == 0 ]] && return 0
    _x_log "region ${w}x${h}+${x}+${y} of $shot differs from $ref in $diff pixels"
    return 1
}

# x_wait_exit PID TIMEOUT: waits for a spawned program to end and returns
# its exit status; 124 (and a message) if it is still running.
x_wait_exit() {
    local pid=$1 timeout=${2:-10}
    local deadline=$((SECONDS + timeout)) state
    while kill -0 "$pid" 2>/dev/null; do
        # The state follows the command name, which may hold spaces.
        state=$(sed 's/.*) //; s/ .*//' "/proc/$pid/stat" 2>/dev/null) || true
        [[ $state == Z ]] && break
        if ((SECONDS >= deadline)); then
            _x_log "process $pid still running after ${timeout} s"
            return 124
        fi
        sleep 0.1
    done
    local status=0
    wait "$pid" || status=$?
    local kept=() p
    for p in "${HARNESS_PIDS[@]}"; do
        [[ $p == "$pid" ]] || kept+=("$p")
    done
    HARNESS_PIDS=("${kept[@]}")
    return "$status"
}
