#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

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

// name_min, name_median and name_max of the figures of several repetitions made inside
// one benchmark run.
inline void MinMedianMax(benchmark::State& state, const std::string& name, std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    state.counters[name + "_min"] = figures.front();
    state.counters[name + "_median"] = figures[figures.size() / 2];
    state.counters[name + "_max"] = figures.back();
}

} // namespace kelvara::bench
