#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package for the tests that unpack or install it, made once per run into OUTDIR:
# built by packaging/build-deb.sh (lintian included), or, when LUCIMAL_DEB_DIR names a folder
# that already holds the built packages, those.
#   tests/packaging/build_package.sh OUTDIR
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: tests/packaging/build_package.sh OUTDIR}
rm -rf "$out"
if [[ -n ${LUCIMAL_DEB_DIR:-} ]]; then
    debs=("$LUCIMAL_DEB_DIR"/*.deb)
    [[ -f ${debs[0]} ]] || {
        echo "FAIL: LUCIMAL_DEB_DIR=$LUCIMAL_DEB_DIR holds no package" >&2
        exit 1
    }
    mkdir -p "$out"
    cp "${debs[@]}" "$out/"
    echo "packages of $LUCIMAL_DEB_DIR: $(cd "$out" && ls ./*.deb | tr '\n' ' ')"
else
    "$top/packaging/build-deb.sh" "$out"
fi
