#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak: the cycle looping ten steps with every delay 0 while the lesson is clicked every
# second, in the real windows offscreen, for MINUTES minutes (default 30). Prints memory,
# descriptors, steps and clicks as a table; exits non-zero when a step or a click went wrong,
# an error was reported, or memory or descriptors grew.
#   bench/soak/run.sh [MINUTES [SAMPLES.csv]]
set -euo pipefail
minutes=${1:-30}
samples=${2:-}

source "$(dirname "$0")/../../scripts/setup.sh"
install_missing_packages
# The benchmarks' own build when it knows the soak, otherwise a build of this folder alone.
if [ -f "$build/CMakeCache.txt" ] && ninja -C "$build" -t targets all 2>/dev/null |
    grep -q '^lucimal-bench-soak:'; then
    soak_build=$build
else
    soak_build=${LUCIMAL_SOAK_BUILD_DIR:-$top/build-soak/standalone}
    [ -f "$soak_build/CMakeCache.txt" ] ||
        cmake -S "$top/bench/soak" -B "$soak_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$soak_build" --target lucimal-bench-soak
binary=$(find "$soak_build" -name lucimal-bench-soak -type f -perm -u+x -print -quit)

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
[ -z "$samples" ] || samples=$(realpath -m "$samples")
# The program reads its pictures by bare name from the folder it runs in.
cd "$soak_build/data"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0 \
    "$binary" "$minutes" ${samples:+"$samples"}
