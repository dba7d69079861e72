#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The segment pictures and the fields' looks kept by the X server show the windows pixel for
# pixel as Qt paints them: the same loop and lesson run once with Qt painting everything, then
# with the server's looks, in a real X server at scales 1 and 2, each window compared.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

test_program=$build_dir/tests/test_server_looks
[[ -x $test_program ]] || { echo "FAIL: $test_program not built" >&2; exit 1; }

# Room for both windows at scale 2, where they would otherwise scroll (and Qt paint them).
export X_SCREEN_W=2560 X_SCREEN_H=2048
harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"
t=$(harness_tmpdir)
mkdir -p "$t"/{config,cache,data}

run() {
    local scale=$1 shots=$2 plain=$3
    (cd "$t" &&
        QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0 \
            LUCIMAL_PLAIN_PAINTING=$plain SERVER_LOOKS_SHOTS=$shots \
            XDG_CONFIG_HOME="$t/config" XDG_CACHE_HOME="$t/cache" XDG_DATA_HOME="$t/data" \
            "$test_program" aLoopAndALessonLookAsQtPaintsThem)
}

failed=0
for scale in 1 2; do
    shots=$t/shots-$scale
    mkdir -p "$shots"
    if run "$scale" "write:$shots" 1 && run "$scale" "compare:$shots" 0; then
        echo "ok the server's looks at scale $scale"
    else
        echo "FAIL: the server's looks at scale $scale" >&2
        failed=1
    fi
done
exit "$failed"
