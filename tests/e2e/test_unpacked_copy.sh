#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package unpacked by a user without root (dpkg-deb -x into a folder of theirs),
# started from the copy's launcher in a real X server: on a machine without /etc/lucimal the
# program runs among the statements shipped in the copy, opens exercise 2's statement from
# there (the copy's own version, changed by that user), shows the display without an error,
# and quits with Alt+Q. Where the machine has /etc/lucimal, the copy reads the machine's
# statements instead. Run as root, the copy belongs to nobody and runs as nobody.
# With LUCIMAL_DEB_DIR set to a folder holding a built lucimal_*.deb, that one is unpacked;
# otherwise packaging/build-deb.sh builds one.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

for cmd in dpkg-deb setpriv convert; do
    command -v "$cmd" >/dev/null || {
        echo "FAIL: $cmd is missing (install the packages of packaging/test-deps.txt)" >&2
        exit 1
    }
done
# --- the user -----------------------------------------------------------------
# Root runs the copy as nobody, which owns no file of the machine (and has the account its
# session bus needs), in a home of its own inside the test's folder, which nobody must be able
# to reach: a private TMPDIR of mode 0700 is not, and the test's folder is then made in /tmp.
as_user=()
if (($(id -u) == 0)); then
    uid=$(id -u nobody) || harness_fail "this machine has no user nobody"
    as_user=(setpriv --reuid="$uid" --regid="$(id -g nobody)" --clear-groups --)
    "${as_user[@]}" test -x "${TMPDIR:-/tmp}" || export TMPDIR=/tmp
fi
harness_cleanup_on_exit
work=$(harness_tmpdir)
home="$work/home"
mkdir -m 0700 "$home" "$home/runtime" || harness_fail "cannot make the user's home"
if ((${#as_user[@]})); then
    chmod 0711 "$work" && chown -R nobody: "$home" || harness_fail "cannot give the home to nobody"
fi

# --- the package ----------------------------------------------------------------
# shellcheck source=SCRIPTDIR/../harness/package.sh
source "$source_dir/tests/harness/package.sh"
deb=$(package_deb "$work") || harness_fail "no package to unpack"
install -m 0644 "$deb" "$home/lucimal.deb" || harness_fail "cannot copy the package"
((${#as_user[@]} == 0)) || chown nobody: "$home/lucimal.deb"

app="$home/app"
"${as_user[@]}" dpkg-deb -x "$home/lucimal.deb" "$app" || harness_fail "dpkg-deb -x failed"
# The user's own version of exercise 2's statement in the copy: two short lines, where the
# shipped one has several, so the text box shows which file was read.
"${as_user[@]}" sh -c 'printf "Enonce de la copie.\r\nDeux lignes seulement.\r\n" >"$1"' sh \
    "$app/usr/share/lucimal/shipped/TRAV12.TXT" || harness_fail "cannot change the copy's statement"

# Package tests install only in throwaway copies of the system, so /etc/lucimal stays as it
# is found.
if [[ -d /etc/lucimal ]]; then
    expected_dir="$app/usr/share/lucimal" own_statement=0
else
    expected_dir="$app/usr/share/lucimal/shipped" own_statement=1
fi

# --- the copy at work -------------------------------------------------------------
xserver_start || harness_fail "cannot start the X server"
session=(env HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/.config"
    XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share")
if ((${#as_user[@]})); then
    # The harness's cookie and session bus are root's: the user gets its own, as its desktop
    # session would give it.
    install -o nobody -m 0600 "$XAUTHORITY" "$home/Xauthority"
    (cd / && exec "${as_user[@]}" dbus-daemon --session --nofork --nosyslog \
        --address="unix:path=$home/bus" --print-address=1 >"$work/bus-address" 2>"$work/bus.log" \
        </dev/null) &
    HARNESS_PIDS+=("$!")
    # The daemon writes its address once it accepts connections.
    for ((i = 0; i < 100; i++)); do
        [[ -s $work/bus-address ]] && break
        sleep 0.1
    done
    [[ $(head -n 1 "$work/bus-address") == unix:* ]] || {
        cat "$work/bus.log" >&2
        harness_fail "no session bus for nobody within 10 s"
    }
    session+=(XAUTHORITY="$home/Xauthority" DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus-address")")
fi

"${as_user[@]}" "${session[@]}" "$app/usr/bin/lucimal-launcher" --version >"$work/version.txt" 2>&1
[[ $(<"$work/version.txt") == "lucimal 3.0" ]] ||
    harness_fail "the copy's launcher --version printed '$(<"$work/version.txt")'"

# From the user's home, as a file manager would start it.
harness_spawn "$home" "${as_user[@]}" "${session[@]}" "$app/usr/bin/lucimal-launcher"
launcher=$HARNESS_PID
main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
pid=$(xprop -id "$main" -notype _NET_WM_PID | grep -o '[0-9]*$')
[[ $(readlink "/proc/$pid/exe") == "$app/usr/bin/lucimal" ]] ||
    harness_fail "LUCIMAL runs $(readlink "/proc/$pid/exe"), not the copy's program"
[[ $(readlink "/proc/$pid/cwd") == "$expected_dir" ]] ||
    harness_fail "the program runs in $(readlink "/proc/$pid/cwd"), not in $expected_dir"
[[ $(stat -c %u "/proc/$pid") == "$(stat -c %u "$home")" ]] || harness_fail "the program runs as another user"
x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus"
x_wait_maximised "$main" 5 || harness_fail "LUCIMAL is not maximised"
x_wait_painted "$main" 5 || true

# The programmer shows the display, whose pictures the copy reaches through its links; the
# statement window appears only once its file was read.
x_open_statement_of_exercise_2 "$main"
statement=$X_STATEMENT
x_wait_painted "$statement" 5 || true
(($(x_windows_titled LUCIMAL) == 1)) || harness_fail "an error box is open besides the main window"
x_screenshot "$work/statement.png" "$statement" || harness_fail "cannot take the statement's picture"
band_colours() { convert "$work/statement.png" -crop "$1" +repage -format %k info: 2>/dev/null; }
(($(band_colours 300x30+8+8) > 2)) || harness_fail "the statement shows no text at its top"
# Below them, the copy's own two lines leave the box blank; what a teacher wrote in the
# machine's /etc/lucimal is not known here.
if ((own_statement)); then
    (($(band_colours 300x60+8+80) == 1)) ||
        harness_fail "the statement shows more than the two lines of the copy's own"
fi

x_key alt+f
x_wait_gone "$statement" 5 || harness_fail "Alt+F did not close the statement"
x_focus "$main" || harness_fail "cannot bring LUCIMAL back to the front"
x_wait_active "$main" 5 || harness_fail "LUCIMAL does not get the focus back"
x_key alt+q
x_wait_exit "$launcher" 10
status=$?
((status == 124)) && harness_fail "Alt+Q did not end the copy's program"
((status == 0)) || harness_fail "the copy's program ended with status $status"

echo "PASS: unpacked copy"
