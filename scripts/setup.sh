#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds.
# Sourced by run.sh and test.sh so both start from the same set-up; test.sh --sanitize uses
# the sanitizer build below instead.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${LUCIMAL_BUILD_DIR:-$top/build}"

install_missing_packages() {
    local wanted missing=() p
    mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$top/packaging/build-deps.txt")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    # Installing cups would otherwise try to start the system scheduler; tests run their own.
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$build"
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
