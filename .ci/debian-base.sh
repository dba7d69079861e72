#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# A minimal Debian 12 (debootstrap --variant=minbase bookworm) as a tarball, made once and
# kept: CI's fresh-system check unpacks it instead of bootstrapping again, and piuparts
# starts its chroots from it. Prints the tarball's path.
#   .ci/debian-base.sh            the cached tarball, made when missing or a week old
#   .ci/debian-base.sh --mirror   only the Debian archive this machine's apt uses
# The cache is build/ci-cache (LUCIMAL_CI_CACHE names another folder). A week-old base is
# still a fresh Debian 12: whatever uses it runs apt-get update before installing.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)

# debootstrap's own default archive, unless this machine's apt names another one for Debian.
mirror() {
    local m
    m=$(sed -n 's|^URIs:[[:space:]]*\([^[:space:]]*debian\)/*$|\1|p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
    [[ -n $m ]] || m=$(sed -n 's|^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\)[[:space:]]\+bookworm[[:space:]].*|\2|p' /etc/apt/sources.list 2>/dev/null | head -n 1)
    echo "${m:-http://deb.debian.org/debian}"
}
if [[ ${1:-} == --mirror ]]; then
    mirror
    exit 0
fi

(($(id -u) == 0)) || {
    echo "debian-base: needs root (debootstrap)" >&2
    exit 1
}
command -v debootstrap >/dev/null || {
    echo "debian-base: debootstrap is missing (packaging/test-deps.txt)" >&2
    exit 1
}
cache=${LUCIMAL_CI_CACHE:-$top/build/ci-cache}
mkdir -p "$cache"
tarball=$cache/bookworm-minbase.tar.gz

# One maker at a time; the others wait for its tarball.
exec 8>"$cache/.lock"
flock -w 1800 8 || {
    echo "debian-base: another run held $cache for 30 minutes" >&2
    exit 1
}
if [[ -f $tarball && -z $(find "$tarball" -mmin +10080) ]]; then
    echo "$tarball"
    exit 0
fi

work=$(mktemp -d "$cache/make.XXXXXX")
trap 'rm -rf "$work"' EXIT
debootstrap --variant=minbase bookworm "$work/root" "$(mirror)" >"$work/debootstrap.log" 2>&1 || {
    tail -n 20 "$work/debootstrap.log" >&2
    echo "debian-base: debootstrap failed" >&2
    exit 1
}
# The packages debootstrap downloaded are installed: only their files are kept.
find "$work/root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -delete
# piuparts wants the chroot's root as the tarball's root.
tar --numeric-owner --xattrs -C "$work/root" -czf "$work/base.tar.gz" .
mv "$work/base.tar.gz" "$tarball"
echo "$tarball"
