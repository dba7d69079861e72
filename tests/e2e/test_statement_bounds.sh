#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Statement files at and over the largest size the text box takes, in a real X server: a
# single line of 64 KiB opens, is drawn as characters at its start and at its end; a file of
# 2 GB (with a hole) gives the error box at once, without the program reading it, and the
# statement window keeps what it showed.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }

harness_cleanup_on_exit
data=$(harness_tmpdir)/data
mkdir -p "$data"
cp "$build_dir"/data/*.BMP "$data"/
# Exercise 2: one line of 65,536 "W", the widest character; exercise 1: 2 GB, nearly all hole.
head -c 65536 /dev/zero | tr '\0' W >"$data/TRAV12.TXT"
printf 'EXERCICE 1\r\n' >"$data/TRAV11.TXT"
truncate -s 2G "$data/TRAV11.TXT"

xserver_start || harness_fail "cannot start the X server"
shots=$(harness_tmpdir)

# Bytes the program has read so far, as Linux counts them.
bytes_read() { awk '/^rchar:/ { print $2 }' "/proc/$HARNESS_PID/io"; }
# How light the band of the first text line is: 1 for white, 0 for black.
first_line_lightness() {
    convert "$1" -crop 520x16+4+4 +repage -colorspace gray -format '%[fx:mean]' info: 2>/dev/null
}

harness_spawn "$data" "$build_dir/lucimal"
main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus"
x_wait_maximised "$main" 5 || harness_fail "LUCIMAL is not maximised"
x_wait_painted "$main" 5 || true

x_open_statement_of_exercise_2 "$main"
prog=$X_PROG statement=$X_STATEMENT
x_wait_active "$statement" 5 || harness_fail "the statement window is not in front"
x_wait_painted "$statement" 5 || true
x_screenshot "$shots/start.png" "$statement" || harness_fail "cannot take the statement's picture"
start=$(first_line_lightness "$shots/start.png")
# The text box has the focus: End goes to the end of the line and scrolls there.
x_key End
sleep 0.3
x_wait_painted "$statement" 5 || true
x_screenshot "$shots/end.png" "$statement" || harness_fail "cannot take the statement's picture"
end=$(first_line_lightness "$shots/end.png")
echo "first line lightness: $start at the start, $end at the end"
# The horizontal scroll bar, just above the button strip of 63 pixels, has moved.
read -r _ shot_h <<<"$(x_image_size "$shots/start.png")"
bar="510x6+20+$((shot_h - 63 - 11))"
convert "$shots/start.png" -crop "$bar" +repage "ppm:$shots/bar-start.ppm" &&
    convert "$shots/end.png" -crop "$bar" +repage "ppm:$shots/bar-end.ppm" ||
    harness_fail "cannot cut the scroll bar out of the pictures"
moved=$(compare -metric AE "$shots/bar-start.ppm" "$shots/bar-end.ppm" null: 2>&1)
[[ $moved =~ ^[0-9]+$ ]] && ((moved > 0)) ||
    harness_fail "End did not scroll to the end of the line ($moved)"
# Black characters on white: a band of ink would be near 0, an empty line 1.
awk -v s="$start" -v e="$end" 'BEGIN { exit !(s > 0.4 && s < 0.95 && e > 0.4 && e < 0.95) }' ||
    harness_fail "the line of 64 KiB is not drawn as characters ($start at its start, $end at its end)"
x_key alt+f
x_wait_gone "$statement" 5 || harness_fail "Alt+F did not close the statement window"

# "Exercice numéro 1" is SpeedButton2, at (0, 0), 186 x 96: the statement of 2 GB is refused.
x_focus "$main"
x_click_at "$main" 93 48
x_wait_active "$prog" 5 || x_focus "$prog" || harness_fail "the cycle programmer does not come back"
before=$(bytes_read)
x_key alt+t
deadline=$((SECONDS + 10))
until (($(x_windows_titled LUCIMAL) == 2)); do
    ((SECONDS < deadline)) || harness_fail "no error box for the statement of 2 GB"
    sleep 0.1
done
read_during=$(($(bytes_read) - before))
echo "bytes read while refusing the statement of 2 GB: $read_during"
((read_during < 1024 * 1024)) || harness_fail "the program read $read_during bytes of a file it refuses"
(($(x_windows_titled "Exercice 1 - Cycle temporisé") == 0)) ||
    harness_fail "the statement window opened for a file it refused"
x_key Return
deadline=$((SECONDS + 5))
until (($(x_windows_titled LUCIMAL) == 1)); do
    ((SECONDS < deadline)) || harness_fail "Enter did not close the error box"
    sleep 0.1
done

echo "PASS: statements at and over the bound"
