#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing, then configures and builds.
# Sourced by run.sh and test.sh so both start from the same set-up; test.sh --sanitize uses
# the sanitizer build below instead.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${LUCIMAL_BUILD_DIR:-$top/build}"

# install_missing_packages [LIST...]: installs the packages named in the given lists of
# packaging/ (build-deps.txt, test-deps.txt, fuzz-deps.txt; all three when none is given)
# that are not installed yet.
install_missing_packages() {
    local wanted=() missing=() p list lists=("$@")
    ((${#lists[@]})) || lists=(build-deps.txt test-deps.txt fuzz-deps.txt)
    for list in "${lists[@]}"; do
        mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$top/packaging/$list")
    done
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    if [ "$(id -u)" != 0 ]; then
        command -v sudo >/dev/null || _cannot_install "${missing[@]}"
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q || _cannot_install "${missing[@]}"
    _hold_services "${sudo[@]}"
    local status=0
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q \
        --no-install-recommends "${missing[@]}" || status=$?
    _release_services "${sudo[@]}"
    ((status == 0)) || _cannot_install "${missing[@]}"
}

_cannot_install() {
    {
        echo "Lucimal needs Debian packages that are not installed: $*"
        echo "Installing them needs an administrator, who can run:"
        echo "    apt-get install --no-install-recommends $*"
    } >&2
    exit 1
}

# The tests start a print server of their own: installing cups must neither start the
# machine's scheduler nor enable it for the next boot. policy-rc.d is how Debian's
# maintainer scripts ask whether they may start a service (both invoke-rc.d and
# deb-systemd-invoke read it); one already there is left alone.
_print_server_units=(cups.service cups.socket cups.path)
_held_policy=""
_hold_services() {
    _print_server_new=0
    dpkg-query -W -f='${Status}' cups-daemon 2>/dev/null | grep -q 'install ok installed' ||
        _print_server_new=1
    _held_policy=/usr/sbin/policy-rc.d
    if [ -e "$_held_policy" ]; then
        # One left by an interrupted run of ours goes once this install is over.
        grep -q "Written by Lucimal's set-up" "$_held_policy" 2>/dev/null || _held_policy=""
        return 0
    fi
    printf '#!/bin/sh\n# Written by Lucimal'"'"'s set-up while it installs packages.\nexit 101\n' |
        "$@" tee "$_held_policy" >/dev/null
    "$@" chmod 0755 "$_held_policy"
}

_release_services() {
    [ -n "$_held_policy" ] && "$@" rm -f "$_held_policy"
    _held_policy=""
    ((_print_server_new)) || return 0
    dpkg-query -W -f='${Status}' cups-daemon 2>/dev/null | grep -q 'install ok installed' || return 0
    # Installed just now for the tests: off for the next boot as well.
    if command -v systemctl >/dev/null; then
        "$@" systemctl disable "${_print_server_units[@]}" >/dev/null 2>&1 || true
    fi
    "$@" update-rc.d cups disable >/dev/null 2>&1 || true
    echo "cups was installed for the tests only: the machine's print server stays off" \
        "(an administrator turns it on with: systemctl enable --now cups)"
}

# configure_and_build [TARGET...]: configures build/ once, then builds the targets given, or
# everything.
configure_and_build() {
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    # An up-to-date build says nothing, so a second run shows only what it starts.
    if (($#)); then
        cmake --build "$build" --target "$@"
    else
        cmake --build "$build"
    fi | { grep -v -e '^ninja: no work to do\.$' -e '^\[0/[0-9]*\] Re-checking globbed directories\.\.\.$' || true; }
}

# The sanitizer build: same sources and tests, built with AddressSanitizer, LeakSanitizer and
# UBSan in its own folder, and every run stops at the first finding with its stack.
use_sanitizer_build() {
    build="${LUCIMAL_ASAN_BUILD_DIR:-$top/build-asan}"
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUCIMAL_SANITIZE=ON
    elif ! grep -q '^LUCIMAL_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
        cmake "$build" -DLUCIMAL_SANITIZE=ON
    fi
    cmake --build "$build"
    export_sanitizer_options
}

# Options the caller already set come last, so they win.
export_sanitizer_options() {
    local asan=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
    asan+=:check_initialization_order=1:strict_init_order=1
    export ASAN_OPTIONS="$asan${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export LSAN_OPTIONS="suppressions=$top/tests/sanitizer/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
}
