#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages from a copy of the source tree and checks
# them with lintian, every tag shown (-EvIL +pedantic).
#   packaging/build-deb.sh OUTDIR
# dpkg-buildpackage writes into the tree and its parent folder, so it works on a copy of the
# tracked and new files (not build folders); the .deb, the -dbgsym, the source package,
# .changes and the build's log land in OUTDIR.
# Fails when the build fails or lintian shows any tag, to the pedantic and experimental ones,
# but those overridden with their reason in debian/.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:?usage: packaging/build-deb.sh OUTDIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/lucimal"
if command -v git >/dev/null && git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$top" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -xf - -C "$work/lucimal"
else
    # A copy of the tree without git: everything but the build folders.
    tar -C "$top" --exclude='./build*' --exclude=./.git --exclude=__pycache__ -cf - . | tar -xf - -C "$work/lucimal"
fi

(cd "$work/lucimal" && dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    echo "build-deb: dpkg-buildpackage failed" >&2
    exit 1
}
cp "$work"/*.deb "$work"/*.dsc "$work"/*.tar.* "$work"/*.changes "$work"/*.buildinfo "$work/build.log" "$out/"
changes=$(ls "$out"/lucimal_*.changes | tail -n 1)

lintian -EvIL +pedantic --fail-on error,warning,info,pedantic,experimental "$changes"
echo "build-deb: $(cd "$out" && ls ./*.deb | tr '\n' ' ')"
