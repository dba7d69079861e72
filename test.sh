#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test through ctest.
#   ./test.sh [ctest options]              the ordinary build, in build/
#   ./test.sh --sanitize [ctest options]   the same suite built with AddressSanitizer,
#                                          LeakSanitizer and UBSan, in build-asan/
set -euo pipefail
sanitize=0
if [ "${1:-}" = --sanitize ]; then
    sanitize=1
    shift
fi
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages build-deps.txt test-deps.txt fuzz-deps.txt
if ((sanitize)); then
    use_sanitizer_build
else
    configure_and_build
fi

# Qt wants a private runtime directory; the tests get one of their own.
runtime=$(mktemp -d)
chmod 0700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
# The harness's Python helpers are imported from the source tree: no byte code is left there.
export PYTHONDONTWRITEBYTECODE=1

cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
