#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command, and fails if at any moment while it ran the dpkg database of the system at
# ROOT listed the lucimal package: the suite installs it only in throwaway copies of the
# system, never in the machine's own database.
#   .ci/dpkg-untouched.sh ROOT COMMAND [ARGS...]
# Two witnesses: the database, looked at twice a second, and dpkg's log, which keeps every
# install and purge however quick. Exits with the command's status when nothing was seen.
set -uo pipefail

root=${1:?usage: .ci/dpkg-untouched.sh ROOT COMMAND [ARGS...]}
shift
(($#)) || {
    echo "usage: .ci/dpkg-untouched.sh ROOT COMMAND [ARGS...]" >&2
    exit 2
}
db=$root/var/lib/dpkg
log=$root/var/log/dpkg.log
[[ -f $db/status ]] || {
    echo "dpkg-untouched: no dpkg database in $db" >&2
    exit 2
}

listed() { grep -qx 'Package: lucimal' "$db/status" || [[ -e $db/info/lucimal.list ]]; }
if listed; then
    echo "FAIL: the dpkg database of $root lists lucimal before the run; purge it first" >&2
    exit 1
fi

seen=$(mktemp "${TMPDIR:-/tmp}/lucimal-dpkg-seen.XXXXXX") || exit 2
trap 'rm -f "$seen"' EXIT
log_lines=$(wc -l <"$log" 2>/dev/null) || log_lines=0

"$@" &
command_pid=$!
while kill -0 "$command_pid" 2>/dev/null; do
    listed && date '+%T' >>"$seen"
    sleep 0.5
done
status=0
wait "$command_pid" || status=$?
listed && date '+%T' >>"$seen"

# dpkg's log lines: "DATE TIME status installed lucimal:amd64 3.0", "... purge lucimal:amd64 ...".
# A log shorter than before was rotated during the run: all of it is new then.
now_lines=$(wc -l <"$log" 2>/dev/null) || now_lines=0
((now_lines >= log_lines)) || log_lines=0
logged=$(tail -n "+$((log_lines + 1))" "$log" 2>/dev/null | grep -E ' lucimal(:[a-z0-9-]+)? ' | head -n 3)

if [[ -s $seen || -n $logged ]]; then
    echo "FAIL: the dpkg database of $root listed lucimal during: $*" >&2
    [[ -s $seen ]] && echo "  seen in $db at $(head -n 1 "$seen")" >&2
    [[ -n $logged ]] && printf '  in %s:\n%s\n' "$log" "$logged" >&2
    exit 1
fi
exit "$status"
