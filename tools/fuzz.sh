#!/usr/bin/env bash
# A short, bounded fuzzing run of the core with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Fails on a crash, a sanitizer report or a broken invariant;
# the input that caused it is left in build-fuzz/.
#   bash tools/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=build-fuzz

cmake --preset fuzz >/dev/null # configures $build with clang
cmake --build --preset fuzz -j"$(nproc)"

# A fresh, empty corpus each run, so that every run starts from the same place.
corpus="$build/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "./$build/fuzz_core" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/" -print_final_stats=1 "$corpus"
