#!/usr/bin/env bash
# Builds the benchmarks (RelWithDebInfo, in build-bench), times every handler of the form
# and the planner's start-up against a bare Qt window and against the same controls alone,
# and prints the figures: medians of five runs per handler in microseconds, and the start-up
# times and peak memories with the planner's ratios to both. Figures only: nothing here
# fails on a duration.
#   tools/bench.sh [BENCHMARK_ARGS...]     e.g. tools/bench.sh --benchmark_filter=Spell
#   RUNS=N tools/bench.sh                  starts per program for the start-up figures (10)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
goal_us=20

cmake --preset bench >/dev/null # configures $build
targets=(bench_handlers velmora-planner bare_window same_controls)
# The probe is built only where Xlib's headers are found.
available=$(cmake --build "$build" --target help)
if [[ $available == *startup_probe* ]]; then targets+=(startup_probe); fi
cmake --build --preset bench -j"$(nproc)" --target "${targets[@]}" >"$build/bench_build.log" ||
    { cat "$build/bench_build.log"; exit 1; }

count=$("$build/bench_handlers" --benchmark_list_tests "$@" | wc -l)
echo "Timing $count handler cases (five runs each; a few minutes). Full output: $build/bench_handlers.txt"
"$build/bench_handlers" --benchmark_out="$build/bench_handlers.csv" --benchmark_out_format=csv "$@" \
    >"$build/bench_handlers.txt" 2>&1

# One line per handler: each case with its median; the cases of a list's rows in one range.
flat="$build/bench_handlers.medians"
awk -F, -v flat="$flat" -v goal="$goal_us" '
function fmt(v) { return v >= 100 ? sprintf("%.0f", v) : v >= 10 ? sprintf("%.1f", v) : v >= 1 ? sprintf("%.2f", v) : sprintf("%.3f", v) }
/^"/ {
    name = $1; gsub(/"/, "", name)
    sub(/\/min_time:[0-9.]+/, "", name); sub(/\/repeats:[0-9]+/, "", name); sub(/\/manual_time/, "", name)
    error = ($9 == "true")
    if (!error && name !~ /_median$/) next
    sub(/_median$/, "", name)
    handler = name; sub(/\/.*/, "", handler)
    what = name; sub(/^[^\/]*\/?/, "", what)
    if (!(handler in seen)) { seen[handler] = 1; order[++handlers] = handler }
    if (error) {  # one row per run, all alike
        if (!(name in failed)) { failed[name] = 1; line[handler] = line[handler] "  " what " FAILED(" $10 ")"; errors++ }
        next
    }
    us = $3 * ($5 == "ns" ? 0.001 : $5 == "ms" ? 1000 : $5 == "s" ? 1e6 : 1)
    print us, name > flat
    total++; if (us > goal) over++
    if (what ~ /^[0-9][0-9]_/) {
        rows[handler]++
        if (!(handler in low) || us < low[handler]) low[handler] = us
        if (!(handler in high) || us > high[handler]) { high[handler] = us; slowest[handler] = what }
    } else {
        line[handler] = line[handler] "  " what " " fmt(us)
    }
}
END {
    printf "\nHandler medians in microseconds (goal: under %d us each)\n", goal
    for (i = 1; i <= handlers; i++) {
        h = order[i]; text = line[h]
        if (h in rows) text = text sprintf("  %d rows: %s .. %s (slowest %s)", rows[h], fmt(low[h]), fmt(high[h]), slowest[h])
        printf "  %-30s%s\n", h, text
    }
    printf "\n%d of %d cases over %d us", over + 0, total + 0, goal
    if (errors) printf "; %d cases FAILED their checks (see the full output)", errors
    printf "\n"
}' "$build/bench_handlers.csv"

echo
echo "Slowest cases (median, us):"
sort -g -r "$flat" | awk 'NR <= 10 { printf "  %10.3f  %s\n", $1, $2 }'
echo

if [ -x "$build/startup_probe" ]; then
    bash bench/startup.sh "$build/velmora-planner" "$build/bare_window" "$build/same_controls" "$build/startup_probe" \
        "${RUNS:-10}"
else
    echo "No start-up figures: startup_probe was not built (Xlib headers missing)."
fi
