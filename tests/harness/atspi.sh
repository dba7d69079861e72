# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# An accessibility bus on the test's session bus, for tests that use
# the program as a screen reader does (AT-SPI). Source after xserver.sh:
#
#   xserver_start
#   atspi_start                      # exports DBUS_SESSION_BUS_ADDRESS
#   HARNESS_ACCESSIBLE=1 harness_spawn "$data" "$build_dir/lucimal"
#   atspi_python "$source_dir/tests/e2e/screen_reader.py"
#
# Both buses and the registry belong to the test and go with its cleanup.
# Needs dbus, at-spi2-core and python3-pyatspi (packaging/build-deps.txt).

ATSPI_LAUNCHER=/usr/libexec/at-spi-bus-launcher

atspi_start() {
    local cmd
    for cmd in dbus-daemon "$ATSPI_LAUNCHER" /usr/bin/python3; do
        command -v "$cmd" >/dev/null || {
            _x_log "$cmd is missing (install the packages of packaging/build-deps.txt)"
            return 1
        }
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || {
        _x_log "python3-pyatspi is missing"
        return 1
    }
    _harness_ensure_tmp || return 1
    local dir="$_HARNESS_TMP/atspi" i
    mkdir -p "$dir" || return 1

    # The X harness's session bus is the desktop's: the registry joins it. A
    # test without one gets a bus of its own.
    if [[ -z ${X_BUS_PID:-} ]]; then
        setsid -w dbus-daemon --session --nofork --nosyslog --address="unix:path=$dir/bus" \
            --print-address=1 >"$dir/address" 2>"$dir/dbus.log" </dev/null &
        HARNESS_PIDS+=("$!")
        for ((i = 0; i < 100; i++)); do
            [[ -s $dir/address ]] && break
            sleep 0.1
        done
        [[ -s $dir/address ]] || { _x_log "no session bus within 10 s"; return 1; }
        DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/address")
        export DBUS_SESSION_BUS_ADDRESS
    fi

    # Started here rather than by bus activation, so that it and the
    # accessibility bus it starts are this test's to stop.
    setsid -w "$ATSPI_LAUNCHER" --launch-immediately >"$dir/launcher.log" 2>&1 </dev/null &
    HARNESS_PIDS+=("$!")
    for ((i = 0; i < 100; i++)); do
        if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    _x_log "no accessibility bus within 10 s"
    cat "$dir/launcher.log" >&2
    return 1
}

# atspi_python SCRIPT [ARGS...]: runs a pyatspi script with Debian's own
# Python, where python3-pyatspi is installed.
atspi_python() {
    PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")${PYTHONPATH:+:$PYTHONPATH}" /usr/bin/python3 "$@"
}
