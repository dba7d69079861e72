#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Exercise 1 in a real X server: "Exercice numéro 1" opens the cycle programmer;
# the cycle 63, 6, 91, 79 (the digits 0, 1, 2, 3), each held 1 second, is typed
# with real key presses; "Exécuter une fois" then shows the four digits in turn
# on the display window, each for about its second, and stops on the last one
# with its field red. What the display shows is read from its pixels and
# compared with the segment pictures.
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
shots=$(harness_tmpdir)

# The eight segment images of the display window, in client pixels, segment 0
# (top bar) to 7 (decimal point): left top width height, and their picture kind.
seg_box=("66 54 95 18" "151 64 20 97" "151 160 20 97" "66 250 95 18"
    "56 160 20 97" "56 64 20 97" "66 152 95 18" "193 260 25 35")
seg_kind=("" v v "" v v "" vir)

picture_of() { # segment lit(0/1) -> file name
    local kind=${seg_kind[$1]}
    if [[ $kind == vir ]]; then echo "vir$2.BMP"; else echo "$2$kind.BMP"; fi
}

# "r,g,b" of the centre pixel of each of the given boxes in one picture,
# read with a single call.
centre_colours() {
    local file=$1 shift_x=$2 shift_y=$3 format="" box x y w h
    shift 3
    for box in "$@"; do
        read -r x y w h <<<"$box"
        x=$((x - shift_x + w / 2)) y=$((y - shift_y + h / 2))
        format+="%[fx:int(255*p{$x,$y}.r+0.5)],%[fx:int(255*p{$x,$y}.g+0.5)],%[fx:int(255*p{$x,$y}.b+0.5)] "
    done
    convert "$file" -format "$format" info: 2>/dev/null
}

# What a lit and an unlit segment show at its centre, from the pictures themselves.
lit_colour=() unlit_colour=()
for s in 0 1 2 3 4 5 6 7; do
    read -r x y w h <<<"${seg_box[$s]}"
    lit_colour[s]=$(centre_colours "$data/$(picture_of "$s" 1)" "$x" "$y" "${seg_box[$s]}")
    unlit_colour[s]=$(centre_colours "$data/$(picture_of "$s" 0)" "$x" "$y" "${seg_box[$s]}")
    lit_colour[s]=${lit_colour[s]% } unlit_colour[s]=${unlit_colour[s]% }
    [[ -n ${lit_colour[s]} && ${lit_colour[s]} != "${unlit_colour[s]}" ]] ||
        harness_fail "cannot tell the lit from the unlit picture of segment $s"
done

# The segment code a screenshot of the display window shows, or -1.
shown_code() {
    local colours code=0 s
    read -r -a colours <<<"$(centre_colours "$1" 0 0 "${seg_box[@]}")"
    ((${#colours[@]} == 8)) || { echo -1; return; }
    for s in 0 1 2 3 4 5 6 7; do
        if [[ ${colours[s]} == "${lit_colour[s]}" ]]; then
            code=$((code | 1 << s))
        elif [[ ${colours[s]} != "${unlit_colour[s]}" ]]; then
            echo -1
            return
        fi
    done
    echo "$code"
}

# Every segment image of the screenshot equals, pixel for pixel, the picture
# the code asks for. The horizontal bars are drawn over the ten inner columns
# of the vertical ones, so only the outer ten columns of those are compared.
matches_pictures() {
    local shot=$1 code=$2 s x y w h ref strip
    for s in 0 1 2 3 4 5 6 7; do
        read -r x y w h <<<"${seg_box[$s]}"
        ref="$data/$(picture_of "$s" $(((code >> s) & 1)))"
        if [[ ${seg_kind[s]} == v ]]; then
            # Right-hand bars (x 151) keep their right half, left-hand ones their left half.
            local offset=0
            ((x > 100)) && offset=10
            strip="$shots/strip-$s-$(((code >> s) & 1)).png"
            [[ -f $strip ]] || convert "$ref" -crop "10x$h+$offset+0" +repage "$strip" || return 1
            ref=$strip
            x=$((x + offset))
        fi
        x_region_matches "$shot" "$x" "$y" "$ref" || return 1
    done
}

now_ms() { date +%s%3N; }

harness_spawn "$data" "$build_dir/lucimal"
main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus"
x_wait_maximised "$main" 5 || harness_fail "LUCIMAL is not maximised"
x_wait_painted "$main" 5 || true

# "Exercice numéro 1" is SpeedButton2, at (0, 0), 186 x 96 in the main menu.
x_click_at "$main" 93 48
prog=$(x_wait_window "Cycle avec temporisations" 10) ||
    harness_fail "\"Exercice numéro 1\" did not open the cycle programmer"
simul=$(x_wait_window "Afficheur" 10) || harness_fail "the display window did not open"
x_wait_active "$prog" 5 || x_focus "$prog" || harness_fail "the cycle programmer does not get the focus"
x_wait_painted "$prog" 5 || true
x_wait_painted "$simul" 5 || true

x_screenshot "$shots/before.png" "$simul" || harness_fail "cannot grab the display window"
[[ $(shown_code "$shots/before.png") == 0 ]] || harness_fail "the display is not all off on opening"

# The value field of step 1 is at (48, 28), 73 x 32; Tab then goes delay 1,
# value 2, delay 2... and selects the field it enters.
x_click_at "$prog" 70 44
x_key ctrl+a
x_type 63
for entry in 1 6 1 91 1 79 1; do
    x_key Tab
    x_type "$entry"
done
# The number of steps, at (264, 48), 73 x 32.
x_click_at "$prog" 290 64
x_key ctrl+a
x_type 4
x_key Tab

# "Exécuter une fois" is at (216, 245), 161 x 35.
x_click_at "$prog" 296 262
start=$(now_ms)

# Watch the display for five seconds: the codes it shows, when each first
# appears, and one picture from inside each. A code counts once two pictures
# in a row show it, so that a picture taken while the window repaints is never
# taken for a step.
codes=()
firsts=()
declare -A sample_of
last="" candidate="" candidate_t=0 n=0
while (($(now_ms) - start < 5000)); do
    shot="$shots/run-$n.png"
    n=$((n + 1))
    x_screenshot "$shot" "$simul" || harness_fail "cannot grab the display window"
    t=$(($(now_ms) - start))
    code=$(shown_code "$shot")
    if [[ $code != "$candidate" ]]; then
        candidate=$code candidate_t=$t
        continue
    fi
    if [[ $code != "$last" ]]; then
        codes+=("$code")
        firsts+=("$candidate_t")
        last=$code
    fi
    # A third of a second after a step first shows is well inside it.
    key=${#codes[@]}
    if [[ -z ${sample_of[$key]:-} ]] && ((t - ${firsts[-1]} >= 300)); then
        sample_of[$key]=$shot
    fi
done

# The click shows step 1 at once; a first picture may still be the old one.
shifted=0
if [[ ${codes[0]:-} == 0 ]]; then
    codes=("${codes[@]:1}")
    firsts=("${firsts[@]:1}")
    shifted=1
fi
[[ "${codes[*]}" == "63 6 91 79" ]] ||
    harness_fail "the display showed [${codes[*]}], not [63 6 91 79]"

# Each of the first three steps lasts about its second.
for i in 1 2 3; do
    gap=$((firsts[i] - firsts[i - 1]))
    ((gap >= 600 && gap <= 1600)) || harness_fail "step $i lasted $gap ms, not about 1000"
done

for i in 0 1 2 3; do
    shot=${sample_of[$((i + 1 + shifted))]:-}
    [[ -n $shot ]] || harness_fail "no picture from inside step $((i + 1))"
    matches_pictures "$shot" "${codes[i]}" ||
        harness_fail "step $((i + 1)): the segment images are not the pictures of code ${codes[i]}"
done

# Stopped on step 4: its value field red, the others white (pixels left of the arrows).
x_wait_painted "$prog" 5 || true
x_screenshot "$shots/prog.png" "$prog" || harness_fail "cannot grab the cycle programmer"
for step in 1 2 3 4; do
    y=$((28 + 64 * (step - 1) + 5))
    colour=$(x_pixel "$shots/prog.png" 100 "$y")
    if ((step == 4)); then want="255 0 0"; else want="255 255 255"; fi
    [[ $colour == "$want" ]] || harness_fail "the value field of step $step is ($colour), not ($want)"
done

# Alt+F closes the programmer and with it the display; Alt+Q then quits.
x_key alt+f
x_wait_gone "$prog" 5 || harness_fail "Alt+F did not close the cycle programmer"
x_wait_gone "$simul" 5 || harness_fail "closing the programmer did not hide the display"
x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus back"
x_key alt+q
x_wait_exit "$HARNESS_PID" 5
status=$?
((status == 0)) || harness_fail "the program ended with status $status"
echo "PASS: exercise 1 runs once through 0, 1, 2, 3"
