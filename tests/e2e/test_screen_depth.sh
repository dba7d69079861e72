#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# A screen of 256 colours (Xvfb at 8 bits a pixel), where Qt has no painter for the
# windows' pictures and its own group box crashes: the program either says so at once, in
# one French line, and ends with status 1, or it draws, and opening the lesson does not end
# it. Never a crash.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }

message="Lucimal ne peut pas dessiner sur cet écran : il lui faut un affichage d'au moins 16 bits par pixel (milliers de couleurs)."

harness_cleanup_on_exit
X_SCREEN_DEPTH=8
xserver_start || harness_fail "cannot start an 8-bit X server"
harness_spawn "$build_dir/data" "$build_dir/lucimal"
app=$HARNESS_PID

# Refused at start: nothing but the one line, and status 1.
deadline=$((SECONDS + 20))
main=""
while kill -0 "$app" 2>/dev/null && [[ $(sed 's/.*) //; s/ .*//' "/proc/$app/stat" 2>/dev/null) != Z ]]; do
    main=$(x_wait_window LUCIMAL 1 2>/dev/null) && break
    ((SECONDS < deadline)) || harness_fail "neither a window nor an exit after 20 s"
done
if [[ -z $main ]]; then
    x_wait_exit "$app" 5
    status=$?
    ((status == 1)) || harness_fail "refused with status $status, not 1"
    if [[ $(grep -c . "$HARNESS_LOG") != 1 ]] || ! grep -qxF "$message" "$HARNESS_LOG"; then
        harness_fail "not the one French line that says why"
    fi
    echo "ok refused: $message"
    exit 0
fi

# Drawn: the lesson (the main menu's button at 0, 95, 185 x 126) opens, and the program
# lives on to quit at Alt+Q.
x_click_at "$main" 90 150
lesson=$(x_wait_window "Agir sur les segments" 10)
sleep 1
if ! kill -0 "$app" 2>/dev/null; then
    x_wait_exit "$app" 1
    harness_fail "ended with status $? on opening the lesson"
fi
[[ -n $lesson ]] || harness_fail "the lesson did not open"
x_focus "$main" && x_key alt+q
x_wait_exit "$app" 10 || harness_fail "Alt+Q did not end the program cleanly"
echo "ok drawn on an 8-bit screen"
