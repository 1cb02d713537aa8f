#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and then runs the planner or its tests.
#   ./build.sh run    build and start the program
#   ./build.sh test   build and pass every test
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the program needs: a compiler, CMake, Qt and the window's font.
program_packages=(g++ make cmake qt6-base-dev fonts-liberation2)
# The tests need the rest: GoogleTest, Google Benchmark, an X server and tools to drive it,
# clang for the fuzzer, clang-format for the format check; and dbus-x11, as desktop machines
# have it, so that the real-window tests run where D-Bus would start a session bus of its own
# (they give the program one, with the dbus-daemon that comes with it).
test_packages=("${program_packages[@]}" build-essential libgtest-dev libbenchmark-dev
               xvfb xauth xdotool imagemagick x11-utils clang libclang-rt-14-dev clang-format dbus-x11)

install_missing() { # [APT_OPTION...] -- PACKAGE...
    local options=()
    while [ "$1" != -- ]; do options+=("$1"); shift; done
    shift
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}" >/dev/null
}

jobs=$(nproc)

# The builds are the presets of CMakePresets.json: program (build-program/), default (build/),
# asan, bench, fuzz.
case "${1:-}" in
run)
    # Only what the program needs: Debian's recommended extras (a GTK theme plugin for Qt,
    # among others) are not installed.
    install_missing --no-install-recommends -- "${program_packages[@]}"
    cmake --preset program >/dev/null
    cmake --build --preset program -j"$jobs"
    exec ./build-program/velmora-planner
    ;;
test)
    install_missing -- "${test_packages[@]}"
    # First, as it takes seconds: a file that is not formatted fails the run.
    bash tools/format.sh --check
    cmake --preset default >/dev/null
    cmake --build --preset default -j"$jobs"
    # The core again with AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j"$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ./build-asan/core_tests --gtest_brief=1
    # The window tests the same way, on Qt's offscreen platform: a call on a window that is
    # being taken down, or any other fault in the Qt layer, stops the run here.
    cmake --preset asan-window >/dev/null
    cmake --build --preset asan-window -j"$jobs"
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ./build-asan-window/window_tests --gtest_brief=1
    # A short, bounded fuzzing run of the core (clang's libFuzzer).
    bash tools/fuzz.sh 2>&1 | tail -n 40
    ctest --preset default -j"$jobs"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
