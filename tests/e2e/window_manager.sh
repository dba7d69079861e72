#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The program under the window manager named by X_WM, in that manager's own default
# configuration, used as a pupil uses it: the title bar double-clicked, windows dragged and
# minimised. ctest runs it once for each manager of the harness.
#   X_WM=icewm tests/e2e/window_manager.sh
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }
[[ -d $build_dir/data ]] || { echo "FAIL: $build_dir/data missing" >&2; exit 1; }
wm=${X_WM:-openbox}

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server with $wm"

fail() { harness_fail "[$wm] $*"; }

# outer ID: "x y w h" of the window with its frame.
outer() {
    local x y w h l r t b
    read -r x y w h <<<"$(x_window_geometry "$1")"
    read -r l r t b <<<"$(x_frame_extents "$1")"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# wait_outer ID "X Y W H" WHAT: the window reaches these outer bounds, exactly.
wait_outer() {
    local deadline=$((SECONDS + 5)) now
    while :; do
        now=$(outer "$1")
        [[ $now == "$2" ]] && return 0
        ((SECONDS < deadline)) || fail "$3 has outer bounds $now, not $2"
        sleep 0.1
    done
}

# centred ID WHAT: the outer bounds are centred on the screen, truncated, exactly.
wait_centred() {
    local x y w h
    read -r x y w h <<<"$(outer "$1")"
    wait_outer "$1" "$(((X_SCREEN_W - w) / 2)) $(((X_SCREEN_H - h) / 2)) $w $h" "$2"
}

# start DATA_DIR: the program, its main menu maximised and focused; sets app and main.
start() {
    harness_spawn "$1" "$build_dir/lucimal"
    app=$HARNESS_PID
    main=$(x_wait_window LUCIMAL 20) || fail "the window LUCIMAL did not appear"
    x_wait_maximised "$main" 5 || fail "LUCIMAL is not maximised"
    x_wait_active "$main" 5 || x_focus "$main" || fail "LUCIMAL does not get the focus"
    x_wait_painted "$main" 5 || true
}

quit() {
    x_focus "$main" >/dev/null 2>&1
    x_key alt+q
    x_wait_exit "$app" 5 || fail "Alt+Q did not end the program"
}

# The stacking order, bottom first, as the window manager publishes it.
stack_position() {
    local i=0 id
    for id in $(xprop -root -notype _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-fA-F]*'); do
        (($(printf '%d' "$id") == $(printf '%d' "$1"))) && { echo "$i"; return 0; }
        ((i++))
    done
    echo -1
}

# title_point ID: a point in the middle of the title bar, away from its buttons.
title_point() {
    local x y w h l r t b
    read -r x y w h <<<"$(x_window_geometry "$1")"
    read -r l r t b <<<"$(x_frame_extents "$1")"
    echo "$((x + w / 2)) $((y - t / 2))"
}

# frame_of ID: the window just below the root that holds ID (the manager's frame around it).
frame_of() {
    local id=$1 parent root
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    while parent=$(xwininfo -id "$id" -children 2>/dev/null | awk '/Parent window id:/ {print $4}') &&
        [[ -n $parent && $((parent)) != $((root)) && $((parent)) != 0 ]]; do
        id=$parent
    done
    echo $((id))
}

# wait_on_screen ID: the window's pixels are on the screen where the window is. A compositing
# manager shows a window once the program has drawn it, and hands a click to what it shows:
# before that, a click at the window's place goes to the window below.
wait_on_screen() {
    local x y w h deadline=$((SECONDS + 5)) tmp
    tmp=$(harness_tmpdir)
    while :; do
        read -r x y w h <<<"$(x_window_geometry "$1")"
        import -silent -window root -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "rgb:$tmp/screen.rgb" 2>/dev/null
        import -silent -window "$1" -depth 8 "rgb:$tmp/window.rgb" 2>/dev/null
        cmp -s "$tmp/screen.rgb" "$tmp/window.rgb" && return 0
        ((SECONDS < deadline)) || { _x_log "window $1 is not shown on the screen"; return 1; }
        sleep 0.1
    done
}

# drag_title ID DX DY: drags the window by its title bar, as a hand does: the button goes down
# once the window is shown and its title bar is under the pointer (a compositing manager restacks its frames a moment
# after it publishes the new order), and up once the window follows the pointer (a manager
# that has not yet taken the pointer for the move would miss the release and stay moving).
drag_title() {
    local px py x0 y0 x y deadline jitter=0
    wait_on_screen "$1"
    read -r px py <<<"$(title_point "$1")"
    read -r x0 y0 _ <<<"$(x_window_geometry "$1")"
    xdotool mousemove "$px" "$py"
    deadline=$((SECONDS + 3))
    local frame under
    frame=$(frame_of "$1")
    while under=$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p') &&
        [[ -z $under || $(frame_of "$under") != "$frame" ]]; do
        ((SECONDS < deadline)) || { _x_log "the title bar of $1 is not under the pointer"; break; }
        sleep 0.05
    done
    xdotool mousedown 1 mousemove $((px + 20)) $((py + 10)) mousemove $((px + $2)) $((py + $3))
    deadline=$((SECONDS + 3))
    while :; do
        read -r x y _ <<<"$(x_window_geometry "$1")"
        [[ "$x $y" != "$x0 $y0" ]] && break
        ((SECONDS < deadline)) || { _x_log "window $1 does not follow the drag"; break; }
        jitter=$((1 - jitter))
        xdotool mousemove $((px + $2 + jitter)) $((py + $3))
        sleep 0.05
    done
    xdotool mousemove $((px + $2)) $((py + $3)) mouseup 1
}

# key_after_drag ID KEYS: types KEYS into the window just dragged until it is gone. A manager
# holds the keyboard while it moves a window and lets it go only once it has handled the
# button's release: on a loaded machine a key typed right after the drag reaches the manager,
# not the window, as it would a pupil's; it is typed again while the window still has the
# focus, at most three times.
key_after_drag() {
    local try
    for try in 1 2 3; do
        x_key "$2"
        x_wait_gone "$1" 3 2>/dev/null && return 0
        # Typed again only into the window itself, still there with the focus.
        x_wait_active "$1" 2 2>/dev/null || return 1
    done
    return 1
}

# A window with a close box only tells the window manager so through its Motif hints (only
# moving and closing) and its size hints (minimum = maximum), and the manager offers neither
# to maximise it nor, where it reads these hints, to minimise it.
check_close_box_only() {
    local id=$1 what=$2 hints flags functions decorations
    hints=$(xprop -id "$id" -notype _MOTIF_WM_HINTS | grep -o '=.*' | tr -d '=,')
    read -r flags functions decorations _ <<<"$hints"
    ((flags & 1 && flags & 2)) || fail "$what gives no Motif functions and decorations ($hints)"
    # Resize is 2 among the functions, the resize handle 4 among the decorations.
    ((!(functions & 1) && !(functions & (2 | 8 | 16)))) ||
        fail "$what offers resizing, minimise or maximise ($hints)"
    ((!(decorations & 1) && !(decorations & (4 | 32 | 64)))) ||
        fail "$what asks for a resize handle, minimise or maximise boxes ($hints)"
    local sizes
    sizes=$(xprop -id "$id" WM_NORMAL_HINTS)
    [[ $(grep -o 'minimum size: [0-9]* by [0-9]*' <<<"$sizes" | cut -d: -f2) == \
        "$(grep -o 'maximum size: [0-9]* by [0-9]*' <<<"$sizes" | cut -d: -f2)" ]] ||
        fail "$what has no fixed size in its hints"
    local actions
    actions=$(xprop -id "$id" -notype _NET_WM_ALLOWED_ACTIONS)
    [[ $actions != *MAXIMIZE* ]] || fail "$wm offers to maximise $what"
    # Openbox offers minimise to every framed window whatever it is told.
    if [[ $wm != openbox ]]; then
        [[ $actions != *MINIMIZE* ]] || fail "$wm offers to minimise $what"
    fi
}

# The focus starts on "&Quitter": Enter at once ends the program, no about box opens.
initial_focus() {
    start "$build_dir/data"
    x_key Return
    x_wait_exit "$app" 5
    status=$?
    ((status == 0)) || fail "Enter at start-up did not quit (status $status; windows: $(xdotool search --name 'A propos' 2>/dev/null))"
}

# Un-maximised, the main menu takes its designed bounds whatever the frame.
restored_bounds() {
    start "$build_dir/data"
    read -r px py <<<"$(title_point "$main")"
    case $wm in
    # Its default double-click on a title bar shades the window: restore it as a task bar does.
    fluxbox) wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz ;;
    *) xdotool mousemove "$px" "$py" click --repeat 2 --delay 60 1 ;;
    esac
    wait_outer "$main" "10 2 670 532" "the restored main menu"
    [[ $(x_window_state "$main") != *MAXIMIZED* ]] || fail "the main menu is still maximised"
    quit
}

# The about box: transient for the main menu, close box only, modal, never lost.
modal_never_lost() {
    start "$build_dir/data"
    x_key alt+a
    about=$(x_wait_window "A propos" 5) || fail "Alt+A did not open the about box"
    transient=$(xprop -id "$about" WM_TRANSIENT_FOR | grep -o '0x[0-9a-fA-F]*')
    (($(printf '%d' "${transient:-0}") == $(printf '%d' "$main"))) ||
        fail "the about box is transient for ${transient:-nothing}, not for the main menu $main"
    check_close_box_only "$about" "the about box"
    wait_centred "$about" "the about box"

    # Minimised anyway (the window manager's own command): it comes back at once by itself, in
    # front, centred, with the focus (a manager that reads the hints may refuse to minimise it).
    xdotool windowminimize "$about"
    wait_back_in_front "a minimise"
    wait_centred "$about" "the about box brought back"

    # Dragged away, then closed and opened again: exactly centred.
    drag_title "$about" 150 100
    key_after_drag "$about" Return || fail "Return did not close the about box"
    x_key alt+a
    about=$(x_wait_window "A propos" 5) || fail "Alt+A did not open the about box again"
    wait_centred "$about" "the about box opened after a drag"
    x_key Return
    x_wait_gone "$about" 5 || fail "Return did not close the about box"
    quit
}

# The display window: close box only, at its designed place; the lesson at its own.
close_box_only() {
    start "$build_dir/data"
    x_click_at "$main" 92 158
    lesson=$(x_wait_window "Agir sur les segments" 5) || fail "the lesson did not open"
    display=$(x_wait_window "Afficheur" 5) || fail "the display window did not open"
    check_close_box_only "$display" "the display window"
    read -r _ _ w h <<<"$(outer "$display")"
    wait_outer "$display" "502 47 $w $h" "the display window"
    read -r _ _ w h <<<"$(outer "$lesson")"
    wait_outer "$lesson" "3 25 $w $h" "the lesson"
    quit
}

# The statement window, dragged, closed and opened again, three times: exactly centred.
centred_after_drag() {
    start "$build_dir/data"
    x_click_at "$main" $((185 + 120)) 48
    prog=$(x_wait_window "Cycle avec temporisations" 10) || fail "the cycle programmer did not open"
    read -r _ _ w h <<<"$(outer "$prog")"
    wait_outer "$prog" "6 16 416 746" "the cycle programmer"
    for round in 1 2 3; do
        x_focus "$prog"
        x_key alt+t
        statement=$(x_wait_window "Exercice 2 - Cycle temporisé" 10) || fail "Alt+T did not open the statement"
        read -r _ _ w h <<<"$(outer "$statement")"
        [[ "$w $h" == "551 618" ]] || fail "the statement window is $w x $h outside, not 551 x 618"
        wait_centred "$statement" "the statement window ($round)"
        x_wait_active "$statement" 5 || fail "the statement window has no focus"
        drag_title "$statement" $((40 * round)) $((-30 * round))
        key_after_drag "$statement" alt+f ||
            fail "Alt+F did not close the statement ($round; active: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\")"
    done
    quit
}

# A picture missing while the lesson opens: after the error box, the display stands in
# front of the main menu and the lesson in front of the display.
display_in_front_after_error() {
    broken=$(harness_tmpdir)/broken
    mkdir -p "$broken"
    cp "$build_dir"/data/* "$broken"/
    rm "$broken/0.BMP"
    start "$broken"
    x_click_at "$main" 92 158
    # The error box has the main menu's title: it is the other window so named.
    deadline=$((SECONDS + 5))
    box=""
    until [[ -n $box ]]; do
        for id in $(xdotool search --name '^LUCIMAL$' 2>/dev/null); do
            (($(printf '%d' "$id") == $(printf '%d' "$main"))) && continue
            xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && box=$id
        done
        [[ -n $box ]] && break
        ((SECONDS < deadline)) || fail "no error box for the missing picture"
        sleep 0.1
    done
    x_wait_active "$box" 5 || x_focus "$box"
    x_key Return
    x_wait_gone "$box" 5 || fail "Return did not close the error box"
    # Each of the lesson's pictures is missing in turn; answer every box.
    lesson=""
    deadline=$((SECONDS + 10))
    while [[ -z $lesson ]]; do
        for id in $(xdotool search --name '^LUCIMAL$' 2>/dev/null); do
            (($(printf '%d' "$id") == $(printf '%d' "$main"))) && continue
            if xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then
                x_focus "$id" >/dev/null 2>&1
                x_key Return
                x_wait_gone "$id" 5
            fi
        done
        lesson=$(x_wait_window "Agir sur les segments" 1 2>/dev/null) || lesson=""
        ((SECONDS < deadline)) || fail "the lesson did not open after the error"
    done
    display=$(x_wait_window "Afficheur" 5) || fail "the display window is not shown"
    deadline=$((SECONDS + 5))
    while :; do
        m=$(stack_position "$main") d=$(stack_position "$display") l=$(stack_position "$lesson")
        ((m < d && d < l)) && break
        ((SECONDS < deadline)) || fail "stacked main $m, display $d, lesson $l: the display is not between"
        sleep 0.1
    done
    quit
}

# Five starts in a row, each maximised by the manager and staying so.
maximised_starts() {
    local round
    for round in 1 2 3 4 5; do
        start "$build_dir/data"
        [[ $(x_window_state "$main") == *_NET_WM_STATE_MAXIMIZED_VERT* ]] ||
            fail "start $round: the main menu is maximised only across ($(x_window_state "$main" | tr '\n' ' '))"
        quit
    done
}

# in_front ID WHAT OTHERS...: the window is stacked above each of the others and is the
# active one, the keyboard going to it, without any help from outside.
in_front() {
    local id=$1 what=$2 other
    shift 2
    x_wait_active "$id" 5 || fail "$what is not the active window after it opened (active: $(x_active_window))"
    for other in "$@"; do
        (($(stack_position "$id") > $(stack_position "$other"))) ||
            fail "$what opened behind \"$(xdotool getwindowname "$other")\" (stacked $(stack_position "$id") and $(stack_position "$other"))"
    done
}

# Each opening leaves the window opened last in front and active, and the next key is its.
front_window_active() {
    start "$build_dir/data"
    # The lesson shows the display first, then itself: Space ticks its box "0", which lights
    # the display's top bar (and never presses the display's "Fermer").
    x_click_at "$main" 92 158
    lesson=$(x_wait_window "Agir sur les segments" 5) || fail "the lesson did not open"
    display=$(x_wait_window "Afficheur" 5) || fail "the display window did not open"
    in_front "$lesson" "the lesson" "$display" "$main"
    x_wait_painted "$display" 3 || true
    before=$(import -silent -window "$display" rgb:- | md5sum)
    x_key space
    local deadline=$((SECONDS + 5))
    until [[ $(import -silent -window "$display" rgb:- 2>/dev/null | md5sum) != "$before" ]]; do
        xwininfo -id "$display" | grep -q IsViewable || fail "Space in the lesson hid the display"
        ((SECONDS < deadline)) || fail "Space in the lesson did not light the display"
        sleep 0.1
    done
    x_key alt+f
    x_wait_gone "$lesson" 5 || fail "Alt+F did not close the lesson"

    # The programmer also shows the display first; its Alt+T opens the statement, whose
    # Alt+F closes it again.
    x_click_at "$main" $((185 + 120)) 48
    prog=$(x_wait_window "Cycle avec temporisations" 10) || fail "the cycle programmer did not open"
    display=$(x_wait_window "Afficheur" 5) || fail "the display window did not open"
    in_front "$prog" "the cycle programmer" "$display" "$main"
    x_key alt+t
    statement=$(x_wait_window "Exercice 2 - Cycle temporisé" 10) || fail "Alt+T in the programmer did not open the statement"
    in_front "$statement" "the statement window" "$prog" "$display" "$main"
    x_key alt+f
    x_wait_gone "$statement" 5 || fail "Alt+F did not close the statement"

    # The about box, opened from the main menu with the programmer and the display open.
    x_focus "$main" >/dev/null 2>&1
    x_key alt+a
    about=$(x_wait_window "A propos" 5) || fail "Alt+A did not open the about box"
    in_front "$about" "the about box" "$main" "$prog" "$display"
    x_key Return
    x_wait_gone "$about" 5 || fail "Return did not close the about box"
    quit
}

# title_minimise_point ID: the centre of the minimise button of the frame around the window,
# where the manager draws its buttons as windows of their own (openbox): of the small squares
# shown at the right of the title bar, the leftmost (openbox's default buttons there are
# minimise, maximise and close, the second drawn even where maximising is not offered).
title_minimise_point() {
    local frame x y w h l r t b id size px py
    read -r x y w h <<<"$(x_window_geometry "$1")"
    read -r l r t b <<<"$(x_frame_extents "$1")"
    frame=$(xwininfo -id "$1" -children | awk '/Parent window id:/ {print $4}')
    # "  0x... (has no name): ()  12x12+250+3  +741+401": id, size, corner on the screen.
    xwininfo -id "$frame" -tree | awk '$0 ~ /\(has no name\)/ {print $1, $(NF - 1), $NF}' |
        while read -r id size px; do
            [[ $size =~ ^([0-9]+)x([0-9]+) ]] || continue
            local bw=${BASH_REMATCH[1]} bh=${BASH_REMATCH[2]}
            [[ $px =~ ^\+(-?[0-9]+)\+(-?[0-9]+)$ ]] || continue
            local bx=${BASH_REMATCH[1]} by=${BASH_REMATCH[2]}
            ((bw >= 8 && bw <= 30 && bw == bh && by >= y - t && by + bh <= y)) || continue
            ((bx > x + w / 2)) || continue
            xwininfo -id "$id" | grep -q IsViewable && echo "$((bx + bw / 2)) $((by + bh / 2))"
        done | sort -n -k1,1 | head -n 1
}

# wait_back_in_front WHAT: the about box is shown again, in front of the main menu, active.
wait_back_in_front() {
    local deadline=$((SECONDS + 5))
    until xwininfo -id "$about" | grep -q 'IsViewable' && x_wait_active "$about" 0 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the about box did not come back after $1 (active: $(x_active_window), $(x_window_state "$about" | tr '\n' ' '))"
        sleep 0.1
    done
    (($(stack_position "$about") > $(stack_position "$main"))) || fail "the about box came back behind the main menu after $1"
    xwininfo -id "$main" | grep -q 'IsViewable' || fail "the main menu stayed hidden after $1"
    [[ $(x_window_state "$main") == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
        fail "the main menu came back un-maximised after $1"
}

# A modal box minimised is back at once: by the manager's own title-bar button where it offers
# one, by a minimise request from outside (as a pager's or a task bar's), and by such a request
# followed by a click on the main menu. Return then closes it each time.
modal_minimised_comes_back() {
    start "$build_dir/data"
    local how
    for how in title outside outside+click; do
        x_focus "$main" >/dev/null 2>&1
        x_key alt+a
        about=$(x_wait_window "A propos" 5) || fail "Alt+A did not open the about box ($how)"
        x_wait_active "$about" 5 || fail "the about box is not active on opening ($how)"
        case $how in
        title)
            [[ $(xprop -id "$about" -notype _NET_WM_ALLOWED_ACTIONS) == *MINIMIZE* ]] || {
                x_key Return
                x_wait_gone "$about" 5 || fail "Return did not close the about box"
                continue
            }
            read -r px py <<<"$(title_minimise_point "$about")"
            [[ -n $px ]] || fail "$wm offers to minimise the about box but draws no button for it"
            xdotool mousemove "$px" "$py" click 1
            ;;
        outside) xdotool windowminimize "$about" ;;
        outside+click)
            # The main menu is clicked once it is back too (some managers minimise it with the box).
            xdotool windowminimize "$about"
            wait_back_in_front "an outside minimise"
            x_click_at "$main" 1100 900
            ;;
        esac
        wait_back_in_front "$how minimise"
        x_key Return
        x_wait_gone "$about" 5 || fail "Return did not close the about box brought back ($how)"
    done
    quit
}

# One case or a few by name (WM_CASES="restored_bounds initial_focus"), all by default.
for case in ${WM_CASES:-initial_focus maximised_starts restored_bounds front_window_active modal_never_lost \
    modal_minimised_comes_back close_box_only centred_after_drag display_in_front_after_error}; do
    "$case"
done
echo "PASS: [$wm] window manager"
