#!/usr/bin/env bash
# Start-up time and peak memory of the planner against a bare Qt window of the same size,
# both started RUNS times, alternating, under one Xvfb server of their own.
#   bench/startup.sh PLANNER BARE_WINDOW STARTUP_PROBE [RUNS]
# For each start, startup_probe reports when the first window was mapped and when it was
# first painted (milliseconds from the start of the process), and the peak resident memory
# (VmHWM) a moment after the first paint. Prints the medians and the ratios planner / bare.
set -euo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 PLANNER BARE_WINDOW STARTUP_PROBE [RUNS]" >&2
    exit 2
fi
planner=$1 bare=$2 probe=$3 runs=${4:-10}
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
for i in $(seq "$runs"); do
    # Alternate which goes first, so that neither always follows the other.
    if [ $((i % 2)) -eq 1 ]; then
        measure planner "$planner"; measure bare "$bare"
    else
        measure bare "$bare"; measure planner "$planner"
    fi
done

median() { # NAME KEY
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$work/$1" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

p_map=$(median planner map_ms) b_map=$(median bare map_ms)
p_paint=$(median planner paint_ms) b_paint=$(median bare paint_ms)
p_peak=$(median planner peak_kb) b_peak=$(median bare peak_kb)

awk -v runs="$runs" -v pm="$p_map" -v bm="$b_map" -v pp="$p_paint" -v bp="$b_paint" -v pk="$p_peak" -v bk="$b_peak" 'BEGIN {
    printf "Start-up under Xvfb, medians of %d starts each (time from process start):\n", runs
    printf "  %-18s %16s %16s %14s\n", "", "window mapped", "first painted", "peak memory"
    printf "  %-18s %13.1f ms %13.1f ms %10.1f MiB\n", "velmora-planner", pm, pp, pk / 1024
    printf "  %-18s %13.1f ms %13.1f ms %10.1f MiB\n", "bare window", bm, bp, bk / 1024
    printf "  %-18s %15.2fx %15.2fx %13.2fx   (goal: 1.30x or less)\n", "planner / bare", pm / bm, pp / bp, pk / bk
}'
