// # Curve fits
// A fit as the chart's "Anpassung ..." makes it, on the most samples a chart holds
// (8190, the X-Y limit; a Y-t sweep holds 1500): the charging curve of a capacitor
// (`aufladung`, τ = 1 s, 20 ms apart, noise of 0.03 V and counts of 1/51 V) and a
// sine of four periods (`sinus`) fitted from their own starting values, with the
// standard errors; the number of solver iterations is a counter. Floors measured in
// the same run: one pass of the model's formula over the samples, and the straight
// line (`gerade`) through them, solved directly. Counters of each nonlinear fit: the
// slowest of its runs (`slowest_ms`), whether that is within the goal (`goal_met`), and
// its median over the line's median timed just before (`times_floor`).
// Goal: a nonlinear fit of 8190 samples under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/fit.h"
#include "spread.h"

using namespace kelvara;

namespace {

constexpr int kSamples = 8190;

FitRequest Samples(FitModelKind model) {
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0.0, 0.03);
    FitRequest r;
    r.Model = model;
    for (int i = 0; i < kSamples; ++i) {
        const double t = i * 0.02;
        const double u = model == FitModelKind::Sinus
                             ? 2.5 + 2 * std::sin(2 * std::numbers::pi * 4 / (kSamples * 0.02) * t + 0.3)
                             : 5.0 * (1 - std::exp(-t / 1.0));
        r.X.push_back(t);
        r.Y.push_back(std::round(51 * (u + noise(rng))) / 51);
    }
    return r;
}

double Milliseconds(const FitRequest& r) {
    const auto start = std::chrono::steady_clock::now();
    const auto o = Fit(r);
    benchmark::DoNotOptimize(o.ok());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Fitting(benchmark::State& state, FitModelKind model) {
    const FitRequest r = Samples(model);
    FitRequest line = r;
    line.Model = FitModelKind::Gerade;
    std::vector<double> floor, times;
    for (int i = 0; i < 5; ++i) floor.push_back(Milliseconds(line));
    int iterations = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto o = Fit(r);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!o.ok()) {
            state.SkipWithError(o.message().c_str());
            break;
        }
        iterations = o->Iterations;
        benchmark::DoNotOptimize(o->Parameters.data());
    }
    if (times.empty()) return;
    const double slowest = *std::max_element(times.begin(), times.end());
    state.counters["solver_iterations"] = iterations;
    state.counters["slowest_ms"] = slowest;
    state.counters["goal_met"] = slowest < 50.0 ? 1 : 0;
    state.counters["times_floor"] = Median(times) / Median(floor);
}

void BM_FitAufladung8190(benchmark::State& state) { Fitting(state, FitModelKind::Aufladung); }
void BM_FitSinus8190(benchmark::State& state) { Fitting(state, FitModelKind::Sinus); }
void BM_FloorGerade8190(benchmark::State& state) {
    const FitRequest r = Samples(FitModelKind::Gerade);
    for (auto _ : state) benchmark::DoNotOptimize(Fit(r).ok());
}

void BM_FloorOneModelPass8190(benchmark::State& state) {
    const FitRequest r = Samples(FitModelKind::Aufladung);
    const std::vector<double> p{5.0, 1.0, 0.0};
    for (auto _ : state) {
        double ssr = 0;
        for (size_t i = 0; i < r.X.size(); ++i) {
            const double d = Evaluate(FitModelKind::Aufladung, p, r.X[i]) - r.Y[i];
            ssr += d * d;
        }
        benchmark::DoNotOptimize(ssr);
    }
}

} // namespace

BENCHMARK(BM_FitAufladung8190)->Unit(benchmark::kMillisecond)->Apply(bench::FiveTimes);
BENCHMARK(BM_FitSinus8190)->Unit(benchmark::kMillisecond)->Apply(bench::FiveTimes);
BENCHMARK(BM_FloorGerade8190)->Unit(benchmark::kMillisecond)->Apply(bench::FiveTimes);
BENCHMARK(BM_FloorOneModelPass8190)->Unit(benchmark::kMillisecond)->Apply(bench::FiveTimes);
BENCHMARK_MAIN();
