#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The X harness itself, on a window of known pixels (ImageMagick's display):
# finding windows by title, their true position, screenshots, pixels,
# region comparison, clicks at client coordinates, and exit statuses.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"
t=$(harness_tmpdir)

[[ $DISPLAY =~ ^:[0-9]+$ ]] || harness_fail "odd DISPLAY '$DISPLAY'"
[[ $(stat -c %a "$XDG_RUNTIME_DIR") == 700 ]] || harness_fail "XDG_RUNTIME_DIR is not private"

# A dark picture with a red block at (50,20)-(99,59), and a reference cut
# from it around the block.
convert -size 200x100 'xc:rgb(10,20,30)' -fill 'rgb(200,0,0)' -draw 'rectangle 50,20 99,59' \
    "$t/probe.png" || harness_fail "convert cannot draw"
convert "$t/probe.png" -crop 60x50+45+15 +repage "BMP3:$t/block.bmp" || harness_fail "convert cannot crop"

harness_spawn "$t" display -title "probe window" "$t/probe.png"
win=$(x_wait_window "probe window" 10) || harness_fail "the probe window did not appear"
x_wait_window "probe" 1 >/dev/null 2>&1 && harness_fail "a title matched only in part"

read -r x y w h <<<"$(x_window_geometry "$win")"
[[ "$w $h" == "200 100" ]] || harness_fail "probe window is ${w}x${h}"
read -r _ _ ft _ <<<"$(x_frame_extents "$win")"
((ft > 0)) || harness_fail "no title bar: the window manager is not decorating"
[[ $(x_workarea) == "0 0 $X_SCREEN_W $X_SCREEN_H" ]] || harness_fail "work area is $(x_workarea)"

x_wait_painted "$win" 5 || harness_fail "the probe window never settled"
x_screenshot "$t/win.png" "$win" || harness_fail "no window screenshot"
[[ $(x_image_size "$t/win.png") == "200 100" ]] || harness_fail "window screenshot is $(x_image_size "$t/win.png")"
[[ $(x_pixel "$t/win.png" 0 0) == "10 20 30" ]] || harness_fail "pixel 0,0 is $(x_pixel "$t/win.png" 0 0)"
[[ $(x_pixel "$t/win.png" 60 30) == "200 0 0" ]] || harness_fail "pixel 60,30 is $(x_pixel "$t/win.png" 60 30)"
x_region_matches "$t/win.png" 45 15 "$t/block.bmp" || harness_fail "the block is not where drawn"
x_region_matches "$t/win.png" 46 15 "$t/block.bmp" 2>/dev/null && harness_fail "a shifted region matched"
x_region_matches "$t/win.png" 180 80 "$t/block.bmp" 2>/dev/null && harness_fail "a region past the edge matched"

# The whole screen: the block must be at the window's absolute position.
x_screenshot "$t/root.png" || harness_fail "no screen screenshot"
[[ $(x_image_size "$t/root.png") == "$X_SCREEN_W $X_SCREEN_H" ]] || harness_fail "screen is $(x_image_size "$t/root.png")"
x_region_matches "$t/root.png" $((x + 45)) $((y + 15)) "$t/block.bmp" ||
    harness_fail "the window is not at the position x_window_geometry gives"

x_click_at "$win" 30 40 || harness_fail "xdotool cannot click"
[[ $(xdotool getmouselocation --shell | grep -E '^[XY]=' | tr '\n' ' ') == "X=$((x + 30)) Y=$((y + 40)) " ]] ||
    harness_fail "the click did not land at client coordinates 30,40"

probe=$HARNESS_PID
kill "$probe"
x_wait_exit "$probe" 5
((status = $?, status != 124)) || harness_fail "display did not end"
x_wait_gone "$win" 5 || harness_fail "the window outlived its program"

harness_spawn "$t" sh -c 'exit 3'
x_wait_exit "$HARNESS_PID" 5
((status = $?, status == 3)) || harness_fail "exit status 3 read as $status"
harness_spawn "$t" sleep 30
x_wait_exit "$HARNESS_PID" 1 2>/dev/null
((status = $?, status == 124)) || harness_fail "a running program was not reported ($status)"

echo "PASS: X harness"
