#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The picture controls' rows copied into the window in a real X server, whose backing store
# is premultiplied ARGB (the offscreen one is RGB32): the widget test of the copied pictures,
# run there at scales 1 and 2.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

test_program=$build_dir/tests/test_drawing_caches
[[ -x $test_program ]] || { echo "FAIL: $test_program not built" >&2; exit 1; }

harness_cleanup_on_exit
xserver_start || harness_fail "cannot start the X server"
t=$(harness_tmpdir)
mkdir -p "$t"/{config,cache,data}

failed=0
for scale in 1 2; do
    if (cd "$t" &&
        QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0 \
            XDG_CONFIG_HOME="$t/config" XDG_CACHE_HOME="$t/cache" XDG_DATA_HOME="$t/data" \
            "$test_program" aCopiedPictureIsWhatAPainterDraws); then
        echo "ok pictures at scale $scale"
    else
        echo "FAIL: pictures at scale $scale" >&2
        failed=1
    fi
done
exit "$failed"
