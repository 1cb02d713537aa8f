#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and then runs the planner or its tests.
#   ./build.sh run    build and start the program
#   ./build.sh test   build and pass every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake qt6-base-dev libgtest-dev libbenchmark-dev fonts-liberation2
          xvfb xauth xdotool imagemagick x11-utils clang libclang-rt-14-dev clang-format)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

jobs=$(nproc)

# The builds are the presets of CMakePresets.json: default (build/), asan, bench, fuzz.
build() {
    cmake --preset default >/dev/null
    cmake --build --preset default -j"$jobs"
}

case "${1:-}" in
run)
    install_missing
    build
    exec ./build/velmora-planner
    ;;
test)
    install_missing
    # First, as it takes seconds: a file that is not formatted fails the run.
    bash tools/format.sh --check
    build
    # The core again with AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j"$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ./build-asan/core_tests --gtest_brief=1
    # A short, bounded fuzzing run of the core (clang's libFuzzer).
    bash tools/fuzz.sh 2>&1 | tail -n 40
    ctest --preset default -j"$jobs"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
