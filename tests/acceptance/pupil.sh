# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What every acceptance scenario shares: the program started in a copy of the
# data folder inside a private X server, and the few things a pupil looks at
# (the digit on the display window, the error box), read from the screen.
#
#   source "$(dirname "$0")/pupil.sh"
#   pupil_begin                 # X server, cleanup trap, $work, $shots
#   pupil_start_program         # $app, $main (maximised, focused, painted)
#   ...
#   pupil_quit                  # Alt+Q from the main menu, exit status 0
#
# With LUCIMAL_UPDATE_SCREENSHOTS=1 the pictures kept by pupil_keep_shot go
# to docs/, else to a private folder that the cleanup removes.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

# The shipped pictures, never touched: scenarios remove files from $work only.
data=$build_dir/data
pictures=(0.BMP 1.BMP 0v.BMP 1v.BMP vir0.BMP vir1.BMP)
statements=(TRAV11.TXT TRAV12.TXT TRAV13.TXT TRAV1.TXT)

pupil_begin() {
    [[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }
    local f
    for f in "${pictures[@]}" "${statements[@]}"; do
        [[ -f $data/$f ]] || { echo "FAIL: $data/$f missing" >&2; exit 1; }
    done
    harness_cleanup_on_exit
    xserver_start || harness_fail "cannot start the X server"
    tmp=$(harness_tmpdir)
    work=$tmp/work
    if ! mkdir -p "$work" || ! cp "$data"/* "$work"/; then
        harness_fail "cannot copy the data folder"
    fi
    if [[ ${LUCIMAL_UPDATE_SCREENSHOTS:-} == 1 ]]; then
        shots=$source_dir/docs
    else
        shots=$tmp/shots
    fi
    mkdir -p "$shots" "$tmp/expected"
    _centre_colours_known
}

# pupil_start_program: starts the program in $work and waits for the main
# menu, maximised, focused and painted; sets $app and $main.
pupil_start_program() {
    harness_spawn "$work" "$build_dir/lucimal"
    app=$HARNESS_PID
    main=$(x_wait_window LUCIMAL 20) || harness_fail "the main menu LUCIMAL did not appear"
    x_wait_maximised "$main" 5 || harness_fail "the main menu is not maximised"
    x_wait_active "$main" 5 || x_focus "$main" || harness_fail "the main menu does not get the focus"
    x_wait_painted "$main" 5 || true
}

# pupil_click ID X Y: a left click at (X, Y) of the window's client area.
# xdotool's synchronous move waits for a motion that never comes when the
# pointer is already there, so a second click at the same place only clicks.
pupil_click() {
    local x y w h pX pY
    read -r x y w h <<<"$(x_window_geometry "$1")"
    eval "$(xdotool getmouselocation --shell 2>/dev/null | grep -E '^[XY]=' | sed 's/^/p/')"
    if [[ ${pX:-} == $((x + $2)) && ${pY:-} == $((y + $3)) ]]; then
        xdotool click 1
    else
        x_click_at "$1" "$2" "$3"
    fi
}

# pupil_raise_main: a click on the blue ground of the main menu, far from its
# buttons and from the other windows, brings it to the front.
pupil_raise_main() {
    pupil_click "$main" 1100 900
    x_wait_active "$main" 5 || harness_fail "a click on the main menu did not bring it to the front"
}

pupil_quit() {
    pupil_raise_main
    x_key alt+q
    x_wait_exit "$app" 5
    local status=$?
    ((status == 124)) && harness_fail "Alt+Q did not end the program"
    ((status == 0)) || harness_fail "the program ended with status $status"
}

# pupil_keep_shot NAME ID: the window's client area as NAME.png.
pupil_keep_shot() {
    x_wait_painted "$2" 5 || true
    x_screenshot "$shots/$1.png" "$2" || harness_fail "cannot take the picture $1"
}

# pupil_window_shown ID: true while the window is mapped.
pupil_window_shown() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# pupil_click_close_box ID: the close box at the right end of the title bar.
pupil_click_close_box() {
    local x y w h l r t b
    read -r x y w h <<<"$(x_window_geometry "$1")"
    read -r l r t b <<<"$(x_frame_extents "$1")"
    ((t > 0)) || harness_fail "window $1 has no title bar"
    xdotool mousemove --sync $((x + w + r - 11)) $((y - t / 2)) click 1
}

# pupil_centred ID: the window's frame is centred on the screen (to the
# pixel or two of the window manager's rounding).
pupil_centred() {
    local x y w h l r t b cx cy
    read -r x y w h <<<"$(x_window_geometry "$1")"
    read -r l r t b <<<"$(x_frame_extents "$1")"
    cx=$((x - l + (w + l + r) / 2)) cy=$((y - t + (h + t + b) / 2))
    local dx=$((cx - X_SCREEN_W / 2)) dy=$((cy - X_SCREEN_H / 2))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}

# --- The digit on the display window ---------------------------------------
# The eight segment images in the display window's client area, segment 0
# (top bar) to 7 (decimal point), and their picture kind.
seg_x=(66 151 151 66 56 56 66 193)
seg_y=(54 64 160 250 160 64 152 260)
seg_w=(95 20 20 95 20 20 95 25)
seg_h=(18 97 97 18 97 97 18 35)
seg_kind=(h v v h v v h p)
# Stacking order from the back; the horizontal bars cover the ends of the side ones.
seg_stack=(2 4 5 1 7 0 6 3)
# The digit's whole area, which holds every segment image and nothing else.
digit_x=56 digit_y=54 digit_w=162 digit_h=241

picture_of() { # segment lit(0/1)
    case ${seg_kind[$1]} in
    h) echo "$data/$2.BMP" ;;
    v) echo "$data/${2}v.BMP" ;;
    p) echo "$data/vir$2.BMP" ;;
    esac
}

# expected_digit CODE: prints a picture of the digit area as the display must
# show CODE, composed from the segment pictures on the black window ground.
expected_digit() {
    local code=$1 file="$tmp/expected/digit-$1.png" s args=()
    if [[ ! -f $file ]]; then
        for s in "${seg_stack[@]}"; do
            args+=("$(picture_of "$s" $(((code >> s) & 1)))"
                -geometry "+$((seg_x[s] - digit_x))+$((seg_y[s] - digit_y))" -composite)
        done
        convert -size "${digit_w}x${digit_h}" xc:black "${args[@]}" -alpha off "PNG24:$file" ||
            harness_fail "cannot compose the expected digit $code"
    fi
    echo "$file"
}

# digit_matches SHOT CODE: the display window's picture shows CODE, pixel for
# pixel the segment pictures.
digit_matches() {
    x_region_matches "$1" "$digit_x" "$digit_y" "$(expected_digit "$2")" 2>/dev/null
}

# expect_digit DISPLAY CODE WHAT [TIMEOUT]: waits for the display to show CODE.
expect_digit() {
    local id=$1 code=$2 what=$3 timeout=${4:-5}
    local deadline=$((SECONDS + timeout)) shot="$tmp/display-now.png" seen
    while :; do
        x_screenshot "$shot" "$id" || harness_fail "cannot grab the display window"
        digit_matches "$shot" "$code" && return 0
        if ((SECONDS >= deadline)); then
            seen=$(shown_code "$shot")
            harness_fail "$what: the display should show code $code, it shows $seen" \
                "($( ((seen < 0)) && echo "not the segment pictures" || echo "read from the segments' centres"))"
        fi
        sleep 0.2
    done
}

# The colour at the centre of each segment image (vertical bars: away from the
# ends that the horizontal bars cover), lit and unlit, from the pictures.
centre_format() {
    local s x y format=""
    for s in 0 1 2 3 4 5 6 7; do
        x=$((seg_x[s] + seg_w[s] / 2 - $1)) y=$((seg_y[s] + seg_h[s] / 2 - $2))
        format+="%[fx:int(255*p{$x,$y}.r+0.5)],%[fx:int(255*p{$x,$y}.g+0.5)],%[fx:int(255*p{$x,$y}.b+0.5)] "
    done
    echo "$format"
}
lit_colours=() unlit_colours=()

# shown_code SHOT: the code the display window's picture shows, read from the
# centre of each segment, or -1 when a segment is neither lit nor unlit.
shown_code() {
    local colours code=0 s
    _centre_colours_known
    read -r -a colours <<<"$(convert "$1" -format "$(centre_format 0 0)" info: 2>/dev/null)"
    ((${#colours[@]} == 8)) || { echo -1; return; }
    for s in 0 1 2 3 4 5 6 7; do
        if [[ ${colours[s]} == "${lit_colours[s]}" ]]; then
            code=$((code | 1 << s))
        elif [[ ${colours[s]} != "${unlit_colours[s]}" ]]; then
            echo -1
            return
        fi
    done
    echo "$code"
}

_centre_colours_known() {
    ((${#lit_colours[@]} == 8)) && return 0
    local format
    format=$(centre_format "$digit_x" "$digit_y")
    read -r -a lit_colours <<<"$(convert "$(expected_digit 255)" -format "$format" info:)"
    read -r -a unlit_colours <<<"$(convert "$(expected_digit 0)" -format "$format" info:)"
    local s
    for s in 0 1 2 3 4 5 6 7; do
        [[ -n ${lit_colours[s]:-} && ${lit_colours[s]} != "${unlit_colours[s]:-}" ]] ||
            harness_fail "cannot tell the lit from the unlit picture of segment $s"
    done
}

# --- The error box ----------------------------------------------------------
# wait_error_box [TIMEOUT]: prints the id of the program's error box, a modal
# dialog titled like the main menu, "LUCIMAL".
wait_error_box() {
    local timeout=${1:-5} deadline id
    deadline=$((SECONDS + timeout))
    while :; do
        for id in $(xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-fA-F]*'); do
            (($(printf '%d' "$id") == $(printf '%d' "$main"))) && continue
            [[ $(xdotool getwindowname "$id" 2>/dev/null) == LUCIMAL ]] || continue
            pupil_window_shown "$id" || continue
            [[ $(x_window_state "$id") == *_NET_WM_STATE_MODAL* ]] || continue
            echo "$id"
            return 0
        done
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# error_box_ok_button ID: checks that the box shows the stop icon (a red disc
# with a white cross) at its left and has a focused default button; prints
# that button's centre in the box.
error_box_ok_button() {
    local shot="$tmp/error-box-now.png" red white frame
    x_wait_painted "$1" 5 || true
    x_screenshot "$shot" "$1" || harness_fail "cannot grab the error box"
    red=$(convert "$shot" -crop 64x64+0+0 +repage -alpha off \
        -fx 'r > 0.8 && g < 0.25 && b < 0.25' -format '%[fx:int(mean*w*h+0.5)]' info:)
    white=$(convert "$shot" -crop 64x64+0+0 +repage -alpha off \
        -fx 'r > 0.95 && g > 0.95 && b > 0.95' -format '%[fx:int(mean*w*h+0.5)]' info:)
    ((red > 300 && white > 40)) ||
        harness_fail "the error box shows no stop icon at its left ($red red, $white white pixels)"
    # The default button is the one framed in the focus colour.
    frame=$(convert "$shot" -alpha off -fill black +opaque '#26709E' -fill white -opaque '#26709E' \
        -format '%@' info:)
    [[ $frame =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] ||
        harness_fail "the error box has no focused default button"
    local bw=${BASH_REMATCH[1]} bh=${BASH_REMATCH[2]} bx=${BASH_REMATCH[3]} by=${BASH_REMATCH[4]}
    ((bw >= 40 && bw <= 200 && bh >= 18 && bh <= 60)) ||
        harness_fail "the error box's focused control (${frame}) is not a button"
    echo "$((bx + bw / 2)) $((by + bh / 2))"
}
