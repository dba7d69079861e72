#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a screen reader user has it, on a real accessibility bus:
# the lesson (tick "1" and "2", hear 6 and the two lit bars) and exercise 1
# (four steps set through their values, "Exécuter une fois", the current step
# followed to the end) are done through AT-SPI alone, by tests/e2e/screen_reader.py.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"
# shellcheck source=SCRIPTDIR/../harness/atspi.sh
source "$source_dir/tests/harness/atspi.sh"

[[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"
atspi_start || harness_fail "cannot start the accessibility bus"

HARNESS_ACCESSIBLE=1 harness_spawn "$build_dir/data" "$build_dir/lucimal"
x_wait_window LUCIMAL 20 >/dev/null || harness_fail "the window LUCIMAL did not appear"

atspi_python "$source_dir/tests/e2e/screen_reader.py" || harness_fail "the screen reader's way through failed"
echo "ok"
