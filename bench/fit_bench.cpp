// # Curve fits
// A fit as the chart's "Anpassung ..." makes it, on the most samples a chart holds
// (8190, the X-Y limit; a Y-t sweep holds 1500): the charging curve of a capacitor
// (`aufladung`, τ = 1 s, 20 ms apart, noise of 0.03 V and counts of 1/51 V) and a
// sine of four periods (`sinus`) fitted from their own starting values, with the
// standard errors; the number of solver iterations is a counter. Floors measured in
// the same run: one pass of the model's formula over the samples, and the straight
// line (`gerade`) through them, solved directly.
// Goal: a nonlinear fit of 8190 samples under 50 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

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

void Fitting(benchmark::State& state, FitModelKind model) {
    const FitRequest r = Samples(model);
    int iterations = 0;
    for (auto _ : state) {
        const auto o = Fit(r);
        if (!o.ok()) state.SkipWithError(o.message().c_str());
        iterations = o->Iterations;
        benchmark::DoNotOptimize(o->Parameters.data());
    }
    state.counters["solver_iterations"] = iterations;
}

void BM_FitAufladung8190(benchmark::State& state) { Fitting(state, FitModelKind::Aufladung); }
void BM_FitSinus8190(benchmark::State& state) { Fitting(state, FitModelKind::Sinus); }
void BM_FloorGerade8190(benchmark::State& state) { Fitting(state, FitModelKind::Gerade); }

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
