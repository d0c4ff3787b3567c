#pragma once
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace kelvara::bench {

// Runs a benchmark several times and reports min, median and max (besides Google
// Benchmark's mean and deviation) instead of each run.
inline void WithSpread(benchmark::internal::Benchmark* b, int repetitions) {
    b->Repetitions(repetitions)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

inline void FiveTimes(benchmark::internal::Benchmark* b) { WithSpread(b, 5); }
inline void ThreeTimes(benchmark::internal::Benchmark* b) { WithSpread(b, 3); }

} // namespace kelvara::bench
