#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's print support is not part of the program's start-up: the executable does not need
# libQt6PrintSupport, and the program started in a real X server, with its main menu painted
# and the about box opened and closed, has neither that library nor its print module mapped.
# The module stands beside the program, which opens it on the first print (what a print then
# loads is shown by tests/unit/test_print_module.cpp: no path reaches the print dialog from the
# program's own windows).
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

exe=$build_dir/lucimal
module=$build_dir/lucimal_print_support.so
[[ -x $exe ]] || { echo "FAIL: $exe not built" >&2; exit 1; }
[[ -f $module ]] || { echo "FAIL: $module not built beside the program" >&2; exit 1; }

needed=$(readelf -d "$exe" | awk '/\(NEEDED\)/ { print $NF }') || harness_fail "cannot read $exe"
[[ -n $needed ]] || harness_fail "readelf found no NEEDED entry in $exe"
[[ $needed != *libQt6PrintSupport* ]] || harness_fail "$exe needs libQt6PrintSupport at start-up"
# The module brings the library with it.
readelf -d "$module" | grep -q 'NEEDED.*libQt6PrintSupport' ||
    harness_fail "$module does not bring libQt6PrintSupport"

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"
harness_spawn "$build_dir/data" "$exe"
main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus"
x_wait_painted "$main" 5 || true

pid=$(harness_program_pid "$exe") || harness_fail "cannot find the program's process"

not_mapped() {
    local what=$1
    grep -q -e libQt6PrintSupport -e lucimal_print_support "/proc/$pid/maps" &&
        harness_fail "$what: $(grep -o -e '/.*libQt6PrintSupport.*' -e '/.*lucimal_print_support.*' \
            "/proc/$pid/maps" | sort -u | tr '\n' ' ')is mapped"
    grep -q 'libQt6Widgets' "/proc/$pid/maps" || harness_fail "$what: cannot read the program's maps"
}
not_mapped "after start-up"

x_key alt+a
about=$(x_wait_window "A propos" 5) || harness_fail "Alt+A did not open the about box"
x_key Return
x_wait_gone "$about" 5 || harness_fail "Return did not close the about box"
not_mapped "after the about box"

x_key alt+q
status=0
x_wait_exit "$HARNESS_PID" 10 || status=$?
((status == 0)) || harness_fail "Alt+Q: the program ended with status $status"
echo "PASS: Qt's print support is not loaded at start-up"
