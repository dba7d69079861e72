#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Every window on small, common and large screens at Qt's scale factors: each
# lies inside the screen's available area, one that fits keeps its designed
# size and place, and every control of one that does not can be scrolled into
# view (tests/e2e/screens.py, through the accessibility bus). Every size and
# every scale is in the table at least once. A scale under one is drawn at one,
# as Qt's painter draws it. The windows drawn at 0.5, at 3 and at the fractional
# 1.75 look like those drawn at 1 (tests/e2e/compare_design.py).
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"
# shellcheck source=SCRIPTDIR/../harness/atspi.sh
source "$source_dir/tests/harness/atspi.sh"

[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }

# width height scale [window manager]: icewm's task bar takes the bottom of
# the screen, as a desktop panel does.
cases=(
    "1280 1024 1"
    "640 480 1" "640 480 0.5"
    "800 600 1" "800 600 1.25"
    "1024 768 1" "1024 768 1.5" "1024 768 2"
    "1280 1024 1.5" "1280 1024 1.75" "1280 1024 2"
    "1920 1080 1" "1920 1080 0.5" "1920 1080 1.5" "1920 1080 2"
    "3840 2160 3" "3840 2160 1.75"
    "1024 768 1 icewm" "1280 1024 2 icewm"
)
# The pictures of these are kept, the first being the design at scale 1.
design="1280 1024 1"
pictured=("1920 1080 0.5" "3840 2160 3" "1280 1024 1.75")
# Each window's part compared, in design pixels: all of it but what a scroll bar may cover.
compared=(
    "LUCIMAL 617 433"
    "Agir sur les segments 473 557"
    "Afficheur 289 465"
    "Cycle avec temporisations 380 400"
    "A propos 298 208"
)
pictures=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-screens.XXXXXX") || exit 1
trap 'rm -rf "$pictures"' EXIT

# The scale the program draws at: the one asked for, or 1 for one under 1.
drawn_scale() {
    awk -v s="$1" 'BEGIN { print (s < 1 ? 1 : s) }'
}

# One screen, in a subshell of its own: its cleanup stops its servers.
one_screen() {
    local width=$1 height=$2 scale=$3
    X_WM=${4:-openbox}
    harness_cleanup_on_exit
    X_SCREEN_W=$width
    X_SCREEN_H=$height
    xserver_start || harness_fail "cannot start a ${width}x${height} X server"
    atspi_start || harness_fail "cannot start the accessibility bus"
    local drawn folder="" c
    drawn=$(drawn_scale "$scale")
    for c in "$design" "${pictured[@]}"; do
        [[ $c == "$width $height $scale" ]] && folder="$pictures/$width-$height-$scale"
    done
    [[ -n $folder ]] && mkdir -p "$folder"
    HARNESS_SCALE=$scale HARNESS_ACCESSIBLE=1 harness_spawn "$build_dir/data" "$build_dir/lucimal"
    local area
    x_wait_window LUCIMAL 20 >/dev/null || harness_fail "the window LUCIMAL did not appear"
    area=$(x_workarea) || harness_fail "no work area"
    echo "work area: $area"
    # shellcheck disable=SC2086
    SCREENS_PICTURES=$folder atspi_python "$source_dir/tests/e2e/screens.py" $area "$width" "$height" "$drawn" ||
        harness_fail "${width}x${height} at scale $scale"
}

# A few screens at a time, each with its servers, its output kept until it is done.
at_once=${SCREENS_JOBS:-2}
logs="$pictures/logs"
mkdir -p "$logs"
one_case() {
    local width height scale wm
    read -r width height scale wm <<<"$1"
    if (one_screen "$width" "$height" "$scale" "$wm"); then
        echo "ok ${width}x${height} at scale $scale ${wm:-openbox}"
    else
        echo "FAIL: ${width}x${height} at scale $scale ${wm:-openbox}"
    fi
}
n=0
for c in "${cases[@]}"; do
    while (($(jobs -rp | wc -l) >= at_once)); do
        wait -n
    done
    one_case "$c" >"$logs/$n.log" 2>&1 &
    n=$((n + 1))
done
wait
failed=0
for ((i = 0; i < n; i++)); do
    cat "$logs/$i.log"
    [[ $(tail -n 1 "$logs/$i.log") == ok* ]] || failed=1
done

# compared DESIGN PICTURE SCALE WIDTH HEIGHT: the picture looks like the design.
compared_ok() {
    python3 "$source_dir/tests/e2e/compare_design.py" "$@"
}

read -r w h s <<<"$design"
reference="$pictures/$w-$h-$s"
# The comparison itself sees a field drawn as a black box and a caption left out.
if [[ -f $reference/LUCIMAL.png ]]; then
    convert "$reference/LUCIMAL.png" -fill black -draw "rectangle 20 30 92 62" "$pictures/boxed.png"
    convert "$reference/LUCIMAL.png" -fill "$(convert "$reference/LUCIMAL.png" -format '%[pixel:p{5,5}]' info:)" \
        -draw "rectangle 15 35 170 60" "$pictures/uncaptioned.png"
    for doctored in boxed uncaptioned; do
        if compared_ok "$reference/LUCIMAL.png" "$pictures/$doctored.png" 1 617 433 >/dev/null; then
            echo "FAIL: the comparison does not see the main menu $doctored" >&2
            failed=1
        fi
    done
fi
for c in "${pictured[@]}"; do
    read -r w h s <<<"$c"
    drawn=$(drawn_scale "$s")
    for part in "${compared[@]}"; do
        read -r -a words <<<"$part"
        n=${#words[@]}
        caption="${words[*]:0:n-2}" pw=${words[n-2]} ph=${words[n-1]}
        if [[ ! -f $reference/$caption.png || ! -f $pictures/$w-$h-$s/$caption.png ]]; then
            echo "FAIL: no picture of '$caption' at scale 1 and at ${w}x${h} scale $s" >&2
            failed=1
        elif result=$(compared_ok "$reference/$caption.png" "$pictures/$w-$h-$s/$caption.png" \
            "$drawn" "$pw" "$ph"); then
            echo "ok '$caption' at scale $s looks as designed: $result"
        else
            echo "FAIL: '$caption' at ${w}x${h} scale $s is not drawn as at scale 1: $result" >&2
            keep="$build_dir/Testing/e2e-failures"
            mkdir -p "$keep" && cp "$pictures/$w-$h-$s/$caption.png" "$keep/screens-$s-$caption.png"
            failed=1
        fi
    done
done
exit "$failed"
