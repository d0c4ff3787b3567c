#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvara::bench {

// name_min, name_median and name_max of the figures of several repetitions.
inline void MinMedianMax(benchmark::State& state, const std::string& name, std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    state.counters[name + "_min"] = figures.front();
    state.counters[name + "_median"] = figures[figures.size() / 2];
    state.counters[name + "_max"] = figures.back();
}

} // namespace kelvara::bench
