/* bench_timer.cpp: the cost of reading the tick counter and the performance counter against
   std::chrono::steady_clock::now(). */
#include "GUX.h"

#include <benchmark/benchmark.h>

#include <chrono>

static void BM_GUX_GetTicks(benchmark::State &state)
{
    GUX_GetTicks(); /* the first call starts the tick state */
    for (auto _ : state) {
        benchmark::DoNotOptimize(GUX_GetTicks());
    }
}
BENCHMARK(BM_GUX_GetTicks);

static void BM_GUX_GetPerformanceCounter(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(GUX_GetPerformanceCounter());
    }
}
BENCHMARK(BM_GUX_GetPerformanceCounter);

static void BM_SteadyClockNow(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    }
}
BENCHMARK(BM_SteadyClockNow);

BENCHMARK_MAIN();
