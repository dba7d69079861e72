#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's command line, without any display: --help and --version answer and end with
# status 0, an argument that is neither the program's nor Qt's ends with one line naming it
# and status 2, and with no display to open the program says so in one French line and ends
# with status 1 (never Qt's abort). Qt's own options are left to Qt: one that chooses another
# platform starts the program.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
program=$build_dir/lucimal

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

[[ -x $program ]] || fail "$program not built"
work=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-command-line.XXXXXX") || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/home" "$work/runtime"

# No platform chosen and no display of any kind: what a text console or an ssh session without
# X forwarding gives.
bare=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime")

# An X display that no server holds: a number far above those Xvfb picks, with no lock file.
unreachable=""
for ((n = 64999; n > 64900; n--)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || {
        unreachable=":$n"
        break
    }
done
[[ -n $unreachable ]] || fail "no free display number to test with"

# check NAME STATUS STDOUT STDERR ENV... -- ARGS...: runs the program and compares its status
# and both outputs, whole; STDOUT may be a pattern.
check() {
    local name=$1 status=$2 out=$3 err=$4 environment=() got
    shift 4
    while [[ $1 != -- ]]; do
        environment+=("$1")
        shift
    done
    shift
    timeout 30 "${bare[@]}" "${environment[@]}" "$program" "$@" \
        >"$work/out" 2>"$work/err" </dev/null
    got=$?
    ((got == status)) || {
        cat "$work/err" >&2
        fail "$name: status $got, not $status"
    }
    # shellcheck disable=SC2053
    [[ $(<"$work/out") == $out ]] || fail "$name: printed '$(<"$work/out")', not '$out'"
    [[ $(<"$work/err") == "$err" ]] || fail "$name: wrote on errors '$(<"$work/err")', not '$err'"
}

usage="Utilisation : lucimal *-h, --help*-v, --version*"
# The program's own version, as its about box gives it ("LUCIMAL v3.0"); the package's
# releases (debian/changelog) may go past it.
version="lucimal 3.0"
see_help=" (voir lucimal --help)."
no_display="lucimal : aucun affichage graphique n'a pu être ouvert"

check "--help" 0 "$usage" "" -- --help
(($(wc -l <"$work/out") <= 15)) || fail "the usage is $(wc -l <"$work/out") lines long, not short"
check "-h" 0 "$usage" "" -- -h
check "--version" 0 "$version" "" -- --version
check "-v" 0 "$version" "" -- -v
# Even where a display would open: nothing is drawn for an answer.
check "--version with a display named" 0 "$version" "" DISPLAY="$unreachable" -- --version
# The first argument that asks or refuses something decides.
check "--help then an unknown option" 0 "$usage" "" -- --help --frobnicate
check "an unknown option then --help" 2 "" "lucimal : option inconnue « --frobnicate »$see_help" \
    -- --frobnicate --help
check "an unknown short option" 2 "" "lucimal : option inconnue « -x »$see_help" -- -x
check "an argument" 2 "" "lucimal : argument inattendu « TRAV12.TXT »$see_help" -- TRAV12.TXT
check "an argument after --" 2 "" "lucimal : argument inattendu « --help »$see_help" -- -- --help
# Qt's options with their values are skipped over, in either of Qt's spellings.
check "Qt's options, then an unknown one" 2 "" "lucimal : option inconnue « --bogus »$see_help" \
    -- -platform offscreen --style=Fusion -reverse --session 1234 --bogus
check "Qt's option without its value" 2 "" "lucimal : l'option « -platform » attend une valeur$see_help" \
    -- -platform
check "an option Qt does not read with =" 2 "" "lucimal : option inconnue « --platform=offscreen »$see_help" \
    -- --platform=offscreen

check "DISPLAY unset" 1 "" "$no_display (la variable DISPLAY n'est pas définie)." --
check "DISPLAY empty" 1 "" "$no_display (la variable DISPLAY est vide)." DISPLAY= --
check "DISPLAY unreachable" 1 "" "$no_display sur « $unreachable » (variable DISPLAY)." \
    DISPLAY="$unreachable" --
check "-display unreachable" 1 "" "$no_display sur « $unreachable » (option -display)." \
    -- -display "$unreachable"
check "X11 chosen, DISPLAY unset" 1 "" "$no_display (la variable DISPLAY n'est pas définie)." \
    QT_QPA_PLATFORM=xcb --
check "X11 chosen by -platform, DISPLAY unset" 1 "" \
    "$no_display (la variable DISPLAY n'est pas définie)." QT_QPA_PLATFORM=offscreen -- -platform xcb

# Another platform chosen: the program starts as before and runs until it is stopped.
runs_without_display() {
    local name=$1 got
    shift
    timeout -s TERM 2 "${bare[@]}" "$@" >"$work/$name.out" 2>&1 </dev/null
    got=$?
    ((got == 124)) || {
        cat "$work/$name.out" >&2
        fail "$name: the program ended with status $got instead of running"
    }
}
runs_without_display by-variable QT_QPA_PLATFORM=offscreen "$program" &
by_variable=$!
runs_without_display by-option "$program" -platform offscreen &
by_option=$!
wait "$by_variable" || exit 1
wait "$by_option" || exit 1

echo "PASS: command line"
