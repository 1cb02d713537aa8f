#!/usr/bin/env bash
# Start-up time and peak memory of the planner against two references: a bare Qt window of
# the same size, and the same controls as the planner's with nothing else. All three are
# started RUNS times, taking turns, under one Xvfb server of their own.
#   bench/startup.sh PLANNER BARE_WINDOW SAME_CONTROLS STARTUP_PROBE [RUNS]
# For each start, startup_probe reports when the first window was mapped and when it was
# first painted (milliseconds from the start of the process), and the peak resident memory
# (VmHWM) a moment after the first paint. Prints the medians and the ratios of the planner
# to each reference.
set -euo pipefail

if [ $# -lt 4 ]; then
    echo "usage: $0 PLANNER BARE_WINDOW SAME_CONTROLS STARTUP_PROBE [RUNS]" >&2
    exit 2
fi
planner=$1 bare=$2 same=$3 probe=$4 runs=${5:-10}
title="Velmora Character Planner          v 1.5"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A server of our own on the first free display number; it writes the number when ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "startup.sh: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

measure() { # NAME PROGRAM: one start, its figures appended to $work/NAME
    local line
    if ! line=$("$probe" --title "$title" "$2"); then
        echo "startup.sh: $2 showed no window" >&2
        exit 1
    fi
    case "$line" in *title=ok*) ;; *) echo "startup.sh: $2 shows another title: $line" >&2 ;; esac
    echo "$line" >>"$work/$1"
}

# One start each first, untimed: the font and shader caches are then as warm as a user's.
"$probe" "$planner" >/dev/null
"$probe" "$bare" >/dev/null
"$probe" "$same" >/dev/null
for i in $(seq "$runs"); do
    # Each round starts with the next one, so that none always follows the same other.
    case $((i % 3)) in
    1) measure planner "$planner"; measure bare "$bare"; measure same "$same" ;;
    2) measure bare "$bare"; measure same "$same"; measure planner "$planner" ;;
    0) measure same "$same"; measure planner "$planner"; measure bare "$bare" ;;
    esac
done

median() { # NAME KEY
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$work/$1" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

figures() { # NAME: its medians, mapped, painted and peak
    echo "$(median "$1" map_ms) $(median "$1" paint_ms) $(median "$1" peak_kb)"
}

{
    echo "velmora-planner $(figures planner)"
    echo "bare_window $(figures bare)"
    echo "same_controls $(figures same)"
} | awk -v runs="$runs" '
{ name[NR] = $1; map[NR] = $2; paint[NR] = $3; peak[NR] = $4 }
END {
    printf "Start-up under Xvfb, medians of %d starts each (time from process start):\n", runs
    printf "  %-26s %16s %16s %14s\n", "", "window mapped", "first painted", "peak memory"
    for (i = 1; i <= 3; i++)
        printf "  %-26s %13.1f ms %13.1f ms %10.1f MiB\n", name[i], map[i], paint[i], peak[i] / 1024
    for (i = 2; i <= 3; i++)
        printf "  %-26s %15.2fx %15.2fx %13.2fx\n", "planner / " name[i], map[1] / map[i], paint[1] / paint[i], peak[1] / peak[i]
}'
