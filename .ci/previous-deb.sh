#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The package of the previous release, built from the git history, for piuparts' upgrade
# test: the tree as it was just before the commit that added the top entry of
# debian/changelog, which is the release schools have installed.
#   .ci/previous-deb.sh OUTDIR    writes OUTDIR/lucimal_PREVIOUS_*.deb
# Fails when the history does not reach that commit (a shallow clone).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: .ci/previous-deb.sh OUTDIR}
fail() {
    echo "previous-deb: $*" >&2
    exit 1
}

cd "$top"
version=$(dpkg-parsechangelog -S Version)
previous=$(dpkg-parsechangelog -o 1 -c 1 -S Version)
[[ -n $previous ]] || fail "debian/changelog has no entry before $version"
release=$(git log -n 1 --format=%H -S "lucimal ($version)" -- debian/changelog) || true
[[ -n $release ]] || fail "no commit adds the entry for $version to debian/changelog"
git rev-parse -q --verify "$release^{commit}" >/dev/null && git rev-parse -q --verify "$release^" >/dev/null ||
    fail "the history does not reach the commit before $release (a shallow clone?)"

work=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-previous.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/lucimal"
git archive "$release^" | tar -x -C "$work/lucimal"
[[ $(cd "$work/lucimal" && dpkg-parsechangelog -S Version) == "$previous" ]] ||
    fail "the tree before $release is not version $previous"
(cd "$work/lucimal" && dpkg-buildpackage -b -us -uc) >"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    fail "the package of $previous does not build"
}
mkdir -p "$out"
cp "$work"/lucimal_"$previous"_*.deb "$out/"
echo "previous-deb: $(cd "$out" && ls lucimal_"$previous"_*.deb) from $(git rev-parse --short "$release^")"
