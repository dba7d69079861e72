#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# piuparts on the package, in chroots started from CI's Debian 12 base (.ci/debian-base.sh):
# install and purge, then install the previous release (.ci/previous-deb.sh, offered to apt
# in a local repository), upgrade it to this package and purge.
#   .ci/piuparts.sh DEBDIR    DEBDIR holds lucimal_*.deb (packaging/build-deb.sh's output)
# Needs root, piuparts and debootstrap (packaging/test-deps.txt).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
debs=${1:?usage: .ci/piuparts.sh DEBDIR}
fail() {
    echo "piuparts: $*" >&2
    exit 1
}
(($(id -u) == 0)) || fail "needs root"
command -v piuparts >/dev/null || fail "piuparts is missing (packaging/test-deps.txt)"
deb=$(ls "$debs"/lucimal_*.deb 2>/dev/null) && [[ $(wc -l <<<"$deb") == 1 ]] ||
    fail "no single lucimal_*.deb in $debs"

work=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-piuparts.XXXXXX")
trap 'rm -rf "$work"' EXIT
# piuparts' chroots and the local repository: root's, but readable by apt's user _apt.
chmod 0755 "$work"
base=$("$top/.ci/debian-base.sh") || fail "no Debian 12 base"

started=$SECONDS
mkdir "$work/repo"
"$top/.ci/previous-deb.sh" "$work/repo" || fail "no package of the previous release"
(cd "$work/repo" && dpkg-scanpackages . >Packages 2>/dev/null) || fail "cannot index $work/repo"
echo "piuparts: previous release built in $((SECONDS - started)) s"

mirror=$("$top/.ci/debian-base.sh" --mirror)
started=$SECONDS
piuparts --distribution=bookworm --mirror="$mirror main" --basetgz="$base" \
    --tmpdir="$work" --bindmount="$work/repo" \
    --extra-repo="deb [trusted=yes] file://$work/repo ./" \
    --fail-on-broken-symlinks \
    "$deb" >"$work/piuparts.log" 2>&1 || {
    cp "$work/piuparts.log" "$debs/"
    grep -E ' (ERROR|FAIL):' "$work/piuparts.log" | head -n 40 >&2
    tail -n 40 "$work/piuparts.log" >&2
    fail "piuparts failed"
}
cp "$work/piuparts.log" "$debs/"
# piuparts skips the upgrade quietly when apt knows no earlier version: make sure it ran.
version=$(dpkg-deb -f "$deb" Version)
previous=$(dpkg-deb -f "$(ls "$work"/repo/lucimal_*.deb)" Version)
grep -qF "Unpacking lucimal ($version) over ($previous)" "$work/piuparts.log" ||
    fail "no upgrade from $previous to $version in $debs/piuparts.log"
grep -E 'INFO: PASS: ' "$work/piuparts.log" || true
echo "piuparts: passed in $((SECONDS - started)) s"
