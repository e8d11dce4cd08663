// The cost of a profiling scope (entering and leaving one region) beside its floor: the two
// clock reads that any timing of a region needs.

#include "base/debug/profiler.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_ProfileScopeEnterLeave(benchmark::State& state)
{
    static const char outer[] = "bench::outer";
    static const char region[] = "bench::region";
    kovra::ProfileScope enclosing(outer);  // the measured scopes nest, as they do in the game
    for (auto _ : state) {
        kovra::ProfileScope scope(region);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProfileScopeEnterLeave);

void BM_TwoSteadyClockReads(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(end - start);
    }
}
BENCHMARK(BM_TwoSteadyClockReads);

}  // namespace
