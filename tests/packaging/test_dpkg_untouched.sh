#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# CI's watch on the machine's dpkg database (.ci/dpkg-untouched.sh), on a database of its
# own: it passes a command's status through, and catches lucimal listed for a second, or
# installed and purged between two looks (seen in dpkg's log only).
#   test_dpkg_untouched.sh SOURCE_DIR
set -uo pipefail

watch=${1:?usage: test_dpkg_untouched.sh SOURCE_DIR}/.ci/dpkg-untouched.sh
t=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-dpkg-watch.XXXXXX") || exit 1
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/root/var/lib/dpkg/info" "$t/root/var/log"
stanza() { printf 'Package: %s\nStatus: install ok installed\nVersion: 3.0\n\n' "$1"; }
stanza base-files >"$t/root/var/lib/dpkg/status"
echo "2027-01-03 10:00:00 status installed base-files:amd64 12.4" >"$t/root/var/log/dpkg.log"

failures=0
# case NAME WANTED-STATUS WANTED-MESSAGE COMMAND: runs the watch over COMMAND (a shell line).
case_() {
    local name=$1 wanted=$2 message=$3 status=0
    bash "$watch" "$t/root" bash -c "$4" >"$t/out" 2>&1 || status=$?
    if ((status != wanted)) || { [[ -n $message ]] && ! grep -q -e "$message" "$t/out"; }; then
        echo "FAIL: $name: status $status (wanted $wanted), said:" >&2
        cat "$t/out" >&2
        failures=$((failures + 1))
    fi
}

db=$t/root/var/lib/dpkg
log=$t/root/var/log/dpkg.log
case_ "nothing installed" 0 '' 'true'
case_ "the command's own failure" 3 '' 'exit 3'
case_ "other packages installed" 0 '' "printf '%s\n' \"\$(date '+%F %T') status installed hello:amd64 2.10\" >>$log"
case_ "listed for a second" 1 "seen in $db" \
    "cp $db/status $t/s && { cat $t/s; printf 'Package: lucimal\nStatus: install ok installed\n\n'; } >$db/status &&
     sleep 1.2 && cp $t/s $db/status"
case_ "unpacked for a second" 1 "seen in $db" "touch $db/info/lucimal.list && sleep 1.2 && rm $db/info/lucimal.list"
case_ "installed and purged between two looks" 1 "status installed lucimal:amd64" \
    "printf '%s\n' '2027-01-03 10:01:00 status installed lucimal:amd64 3.0' \
        '2027-01-03 10:01:00 purge lucimal:amd64 3.0 <none>' >>$log"
case_ "a log rotated during the run" 1 "purge lucimal" \
    "printf '%s\n' '2027-01-03 10:01:00 purge lucimal:amd64 3.0 <none>' >$log"
# Already listed: the watch cannot tell what the run did, and says so.
stanza lucimal >>"$db/status"
case_ "listed before the run" 1 "before the run" 'true'

((failures == 0)) || exit 1
echo "PASS: dpkg watch"
