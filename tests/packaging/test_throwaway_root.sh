#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The throwaway copy of the system that package tests install into
# (tests/harness/throwaway_root.sh): what a command writes in /etc, /usr and /var and into
# the dpkg database there is seen inside only; while it runs, the machine shows none of its
# mounts; afterwards nothing of it is left; the machine's own database stays readable
# inside. Needs root (skipped otherwise).
#   test_throwaway_root.sh SOURCE_DIR
set -uo pipefail

source_dir=${1:?usage: test_throwaway_root.sh SOURCE_DIR}
if (($(id -u) != 0)); then
    echo "skipped: not root"
    exit 0
fi
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

t=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-throwaway.XXXXXX") || exit 1
probe=lucimal-throwaway-$$-$RANDOM
trap 'rm -rf "$t" "/usr/$probe" "/etc/$probe" "/var/tmp/$probe"' EXIT
mkfifo "$t/go"

# Inside: writes, checks what it sees, says it is ready, and waits for the outside's look.
inside=$(
    cat <<EOF
set -u
for d in /usr /etc /var/tmp; do echo copy >"\$d/$probe" || exit 11; done
printf 'Package: $probe\nStatus: install ok installed\n\n' >>/var/lib/dpkg/status || exit 12
grep -qx 'Package: $probe' /var/lib/dpkg/status || exit 13
grep -qx 'Package: $probe' "\$LUCIMAL_HOST_DPKG/status" && exit 14
grep -qx 'Package: dpkg' "\$LUCIMAL_HOST_DPKG/status" || exit 15
: >"$t/ready"
read -r _ <"$t/go"
EOF
)
"$source_dir/tests/harness/throwaway_root.sh" bash -c "$inside" 2>"$t/err" &
copy=$!
for ((i = 0; i < 100; i++)); do
    [[ -e $t/ready ]] && break
    kill -0 "$copy" 2>/dev/null || break
    sleep 0.1
done
[[ -e $t/ready ]] || {
    wait "$copy"
    status=$?
    cat "$t/err" >&2
    fail "the command in the copy ended with status $status before it was ready"
}
leaked=$(grep -c 'lucimal-root' /proc/self/mountinfo)
seen=""
for d in /usr /etc /var/tmp; do
    [[ -e $d/$probe ]] && seen+=" $d/$probe"
done
grep -qx "Package: $probe" /var/lib/dpkg/status && seen+=" /var/lib/dpkg/status"
echo go >"$t/go"
wait "$copy" || fail "the command in the copy failed: $(cat "$t/err")"

((leaked == 0)) || fail "the machine shows $leaked mounts of the copy while it runs"
[[ -z $seen ]] || fail "the machine sees what was written in the copy:$seen"
echo "PASS: throwaway root"
