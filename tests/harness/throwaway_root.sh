#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a throwaway copy of this system, for tests that install packages:
#
#   tests/harness/throwaway_root.sh COMMAND [ARGS...]
#
# The command runs in a mount namespace of its own, in which /etc, /usr and /var (and any
# folder mounted below them) are overlays over the real ones, dpkg's database is a copy, and
# every change goes to a tmpfs: what apt and dpkg install, purge or log there is gone when the command ends, and the
# machine's own dpkg database never lists it. Each run has its own copy, so tests may run in
# parallel. Needs root (mounts). Inside, LUCIMAL_THROWAWAY_ROOT is set, and
# LUCIMAL_HOST_DPKG names the machine's own dpkg folder as it is outside the copy.
set -uo pipefail

fail() {
    printf 'throwaway root: %s\n' "$*" >&2
    exit 1
}

if [[ ${1:-} != --inside ]]; then
    (($#)) || fail "usage: $0 COMMAND [ARGS...]"
    (($(id -u) == 0)) || fail "needs root"
    command -v unshare >/dev/null || fail "unshare is missing (util-linux)"
    # The copy's mounts must not reach the machine's: they are made private, which needs /
    # to be a mount point (a chroot that is a plain folder is not).
    mountpoint -q / || fail "/ is not a mount point: in a chroot, bind its folder on itself first"
    layer=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-root.XXXXXX") || fail "no temporary folder"
    status=0
    unshare --mount --propagation private -- "$0" --inside "$layer" "$@" || status=$?
    # The tmpfs was mounted in the namespace only: here the folder is empty.
    rmdir "$layer" 2>/dev/null
    exit "$status"
fi
layer=$2
shift 2

# The machine's own dpkg folder, opened before the overlays hide it, stays readable through
# this descriptor (a test checks that the machine's database never lists what it installed).
exec 9</var/lib/dpkg || fail "cannot open /var/lib/dpkg"
export LUCIMAL_HOST_DPKG=/proc/self/fd/9

mount -t tmpfs -o mode=0700 lucimal-root "$layer" || fail "cannot mount a tmpfs on $layer"
mkdir "$layer/lower" "$layer/upper" "$layer/work"
cp -a /var/lib/dpkg "$layer/dpkg" || fail "cannot copy the dpkg database"

# A mount point as /proc/self/mountinfo writes it: blanks and the like octal-escaped.
unescape() { printf '%b' "$1"; }

# Every mount point below the three folders, parents first (as mountinfo lists them).
below=()
while read -r _ _ _ _ point _; do
    point=$(unescape "$point")
    [[ $point =~ ^/(etc|usr|var)/ ]] && below+=("$point")
done </proc/self/mountinfo

key_of() { printf '%s' "$1" | tr / _; }

# Each overlay's lower layer is its folder itself, seen through a bind mount made before any
# overlay covers it (a folder mounted below /var, say, is hidden once /var is laid over).
bind_lower() {
    local key
    key=$(key_of "$1")
    if [[ -d $1 ]]; then
        mkdir -p "$layer/lower/$key" "$layer/upper/$key" "$layer/work/$key"
    else
        : >"$layer/lower/$key"
    fi
    mount --bind "$1" "$layer/lower/$key" || fail "cannot bind $1"
}

# overlay DIR: DIR shows what it showed, and takes every change into the tmpfs.
overlay() {
    local key
    key=$(key_of "$1")
    mount -t overlay "lucimal-root$key" \
        -o "lowerdir=$layer/lower/$key,upperdir=$layer/upper/$key,workdir=$layer/work/$key" "$1" ||
        fail "cannot lay an overlay on $1"
}

for point in /etc /usr /var "${below[@]}"; do
    bind_lower "$point"
done
for point in /etc /usr /var "${below[@]}"; do
    [[ -d $point ]] && overlay "$point"
done
# dpkg's database is copied rather than laid over: the machine's own dpkg may write it
# meanwhile (an upgrade running beside the tests), and an overlay whose lower folder changes
# under it fails with "Stale file handle".
mount --bind "$layer/dpkg" /var/lib/dpkg || fail "cannot bind the copy of the dpkg database"
# A file mounted below them (a container's /etc/resolv.conf) is bound back, read-only.
for point in "${below[@]}"; do
    [[ -d $point ]] && continue
    mount --bind "$layer/lower/$(key_of "$point")" "$point" && mount -o remount,bind,ro "$point" ||
        fail "cannot bind $point back"
done

export LUCIMAL_THROWAWAY_ROOT=1
"$@"
