#include <benchmark/benchmark.h>
static void BM_none(benchmark::State& s) { for (auto _ : s) {} }
BENCHMARK(BM_none);
