#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The segment lesson in a real X server: "Comment éclairer ?" opens it with the
# display window beside it, all unlit; ticking boxes with the mouse lights the
# segments they stand for, pixel for pixel the pictures of the data folder;
# "&Fermer" hides both windows.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

data=$build_dir/data
[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }
for f in 0.BMP 1.BMP 0v.BMP 1v.BMP vir0.BMP vir1.BMP; do
    [[ -f $data/$f ]] || { echo "FAIL: $data/$f missing" >&2; exit 1; }
done

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"
tmp=$(harness_tmpdir)

# The side bars are partly covered by the ends of the horizontal bars: compare
# the rows of theirs that nothing covers, 18 to 87 of 97.
for f in 0v 1v; do
    convert "$data/$f.BMP" -crop 20x70+0+18 +repage "$tmp/$f-uncovered.png" ||
        harness_fail "cannot crop $f.BMP"
done

# Segment i: the control's place in the display window and what to compare.
seg_x=(66 151 151 66 56 56 66 193)
seg_y=(54 64 160 250 160 64 152 260)
seg_kind=(h v v h v v h p)

reference() { # segment lit(0/1)
    case ${seg_kind[$1]} in
    h) echo "$data/$2.BMP" ;;
    v) echo "$tmp/${2}v-uncovered.png" ;;
    p) echo "$data/vir$2.BMP" ;;
    esac
}

# display_matches MASK: every segment of the display window shows the picture
# of its state in MASK (bit i lights segment i).
display_matches() {
    local mask=$1 shot="$tmp/display.png" i lit x y
    x_screenshot "$shot" "$display" || return 1
    for i in 0 1 2 3 4 5 6 7; do
        lit=$(((mask >> i) & 1))
        x=${seg_x[$i]}
        y=${seg_y[$i]}
        [[ ${seg_kind[$i]} == v ]] && y=$((y + 18))
        x_region_matches "$shot" "$x" "$y" "$(reference "$i" "$lit")" 2>/dev/null || {
            mismatch="segment $i should be $( ((lit)) && echo lit || echo unlit)"
            return 1
        }
    done
}

# expect_display MASK WHAT: waits up to 5 s for the display to show MASK.
expect_display() {
    local deadline=$((SECONDS + 5))
    mismatch=""
    until display_matches "$1"; do
        ((SECONDS < deadline)) || harness_fail "$2: $mismatch"
        sleep 0.2
    done
}

harness_spawn "$data" "$build_dir/lucimal"
app=$HARNESS_PID
main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
# The menu's buttons keep their place once the window manager has maximised it.
x_wait_maximised "$main" 5 || harness_fail "LUCIMAL is not maximised"
x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus"
x_wait_painted "$main" 5 || true

# open_lesson: clicks "Comment éclairer ?" (0,95 185x126 of the main menu).
open_lesson() {
    x_click_at "$main" 92 158
    lesson=$(x_wait_window "Agir sur les segments" 5)
}

open_lesson || harness_fail "the lesson did not open"
display=$(x_wait_window "Afficheur" 5) || harness_fail "the display window did not open"
read -r _ _ w h <<<"$(x_window_geometry "$display")"
[[ "$w $h" == "289 465" ]] || harness_fail "the display window is ${w}x${h}, not 289x465"
read -r _ _ w h <<<"$(x_window_geometry "$lesson")"
[[ "$w $h" == "473 557" ]] || harness_fail "the lesson is ${w}x${h}, not 473x557"
expect_display 0 "on opening, all segments unlit"

# The check boxes sit in the group box at 8,8; click each on its box.
click_box() { # segment
    local bx=(58 98 98 58 18 18 58 162) by=(22 56 123 150 120 59 93 149)
    x_click_at "$lesson" $((8 + ${bx[$1]} + 7)) $((8 + ${by[$1]} + 8))
}

click_box 1
click_box 2
expect_display 6 "boxes 1 and 2 ticked, the digit 1"
click_box 0
expect_display 7 "boxes 0, 1 and 2 ticked, the digit 7"
click_box 7
expect_display 135 "the point ticked as well"
click_box 1
expect_display 133 "box 1 unticked again"

# "&Fermer" at 288,64 153x65 closes the lesson and hides the display.
x_click_at "$lesson" 364 96
x_wait_gone "$lesson" 5 || harness_fail "Fermer did not close the lesson"
x_wait_gone "$display" 5 || harness_fail "closing the lesson did not hide the display window"

# Opened again: the boxes keep their ticks, the display starts unlit.
x_focus "$main" || true
open_lesson || harness_fail "the lesson did not open again"
display=$(x_wait_window "Afficheur" 5) || harness_fail "the display window did not open again"
expect_display 0 "on reopening, all segments unlit"
click_box 3
expect_display 141 "box 3 ticked after reopening: all ticked boxes lit"

x_focus "$main" || harness_fail "cannot focus LUCIMAL"
x_key alt+q
x_wait_exit "$app" 5
status=$?
((status == 124)) && harness_fail "Alt+Q did not end the program"
((status == 0)) || harness_fail "the program ended with status $status"
echo "PASS: lesson"
