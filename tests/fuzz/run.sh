#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang into build-fuzz and runs both at once, each for the given
# number of seconds (default 600). The corpora grow in build-fuzz/corpus/ from run to run;
# any input that crashed, hung, leaked or allocated too much lands in build-fuzz/findings/.
#   tests/fuzz/run.sh [seconds-per-target [bitmap|statement]...]
# LUCIMAL_FUZZ_JOBS=N runs N workers per target.
set -euo pipefail

seconds=${1:-600}
# Workers per target, each a libFuzzer process of its own.
jobs=${LUCIMAL_FUZZ_JOBS:-1}
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${LUCIMAL_FUZZ_BUILD_DIR:-$top/build-fuzz}
bmpsuite=$top/tests/data/bmpsuite

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$top/tests/fuzz" -B "$build" -G Ninja
fi
cmake --build "$build"

# Qt wants a private runtime directory.
runtime=$(mktemp -d)
chmod 0700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

# Seeds: the shipped pictures and statements, the real-world BMP suite, the hand-made hostile
# pictures and every input that once failed.
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds/bitmap" "$seeds/statement"
QT_QPA_PLATFORM=offscreen "$build/draw_segments" "$seeds/bitmap"
rm -f "$seeds/bitmap"/*.png
"$build/make_hostile_bmps" "$seeds/bitmap"
for kind in g q b; do
    cp "$bmpsuite/$kind"/*.bmp "$seeds/bitmap/"
done
cp "$top"/resources/data/*.TXT "$seeds/statement/" 2>/dev/null || true
printf 'CR LF\r\nlone CR\rlone LF\nno end' >"$seeds/statement/line-ends.txt"
printf '\r\n\r\r\n\n\n\r' >"$seeds/statement/only-line-ends.txt"
printf "$(printf '\\%03o' $(seq 0 255))" >"$seeds/statement/every-byte.txt"
for target in bitmap statement; do
    if [ -d "$top/tests/fuzz/regressions/$target" ]; then
        cp "$top/tests/fuzz/regressions/$target"/* "$seeds/$target/" 2>/dev/null || true
    fi
done

# The same leak rules as the sanitizer build: system libraries only.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$top/tests/sanitizer/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

run_target() {
    local target=$1 corpus=$build/corpus/$1 findings=$build/findings/$1
    mkdir -p "$corpus" "$findings"
    # -timeout: an input that takes 5 s is a hang; -malloc_limit_mb: one allocation of more
    # than 512 MB for a file of at most 64 KB is a fault too.
    "$build/fuzz_$target" "$corpus" "$seeds/$target" \
        -max_total_time="$seconds" -timeout=5 -rss_limit_mb=4096 -malloc_limit_mb=512 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" -fork="$jobs" \
        >"$build/fuzz_$target.log" 2>&1
}

# The workers are forked, so that the run goes on past an input that runs out of memory or
# hangs (a crash or a leak still ends it); libFuzzer then exits 0 and the files it leaves tell.
stamp=$build/findings/.started
mkdir -p "$build/findings"
: >"$stamp"

status=0
targets=("${@:2}")
((${#targets[@]})) || targets=(bitmap statement)
pids=()
for target in "${targets[@]}"; do
    run_target "$target" &
    pids+=($!)
done
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || {
        status=1
        echo "fuzz_${targets[$i]} found a fault: see $build/fuzz_${targets[$i]}.log"
    }
done
for target in "${targets[@]}"; do
    log=$build/fuzz_$target.log
    runs=$(awk '/^stat::number_of_executed_units/ {print $2}' "$log")
    # Several workers report their progress as "#runs: ..." lines instead.
    [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+:' "$log" | tail -n 1 | tr -d '#:' || true)
    new=$(find "$build/findings/$target" -type f -newer "$stamp" | wc -l)
    echo "fuzz_$target: ${runs:-0} inputs, corpus $(find "$build/corpus/$target" -type f | wc -l)" \
        "files, $new new findings in $build/findings/$target"
    ((new == 0)) || status=1
done
exit "$status"
