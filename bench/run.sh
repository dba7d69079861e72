#!/usr/bin/env bash
# Builds the cycle timing benchmark and runs it in the data folder; prints the table of step
# periods and exits non-zero when a target is missed.
#   bench/run.sh [STEPS]      at least 1000 steps of each kind (the default)
# The windows are drawn offscreen unless QT_QPA_PLATFORM says otherwise.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
install_missing_packages
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Only what the benchmark needs: the program's library and the segment pictures.
cmake --build "$build" --target lucimal-bench-cycle

runtime=$(mktemp -d)
chmod 0700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

cd "$build/data"
"$build/bench/lucimal-bench-cycle" "$@"
