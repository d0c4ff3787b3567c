#include <benchmark/benchmark.h>

#include <string>

#include "doubles/fake_clock.h"
#include "experiments/catalogue.h"
#include "experiments/experiment.h"
#include "hardware/device.h"
#include "spread.h"

// # Experiments without a box
// What one poll of the input/output page costs the device while an experiment runs
// behind it (`BM_ExperimentPoll/NAME`): the clock moves 10 ms, the model catches up in
// its own steps (ten for a 1 ms model, one for a 10 ms model), then the poll's four
// operations (output byte, input byte, inputs A and B), with the outputs switched every
// second. The floor, measured in the same run, is the same poll on the plain simulation
// (`BM_SimulationPoll`); `BM_ModelStep/NAME` is one bare step of the model.
// `poll_share_pct` is the poll's time as a share of the 10 ms between two polls.
//
// Goal: an experiment's poll under 1 % of the 10 ms poll (`poll_share_pct` below 1).

using namespace kelvara;
using namespace kelvara::experiments;

namespace {

constexpr uint32_t kPollMs = 10;

// Time per iteration as a share of the poll interval, in percent.
benchmark::Counter PollShare() {
    return benchmark::Counter(1e-3 * kPollMs / 100.0,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Poll(Device& device) {
    benchmark::DoNotOptimize(device.GetDigitalOutputs());
    benchmark::DoNotOptimize(device.ReadDigitalInputs());
    benchmark::DoNotOptimize(device.ReadAnalogInput(1));
    benchmark::DoNotOptimize(device.ReadAnalogInput(2));
}

void BM_SimulationPoll(benchmark::State& state) {
    FakeClock clock;
    Device device(clock);
    for (auto _ : state) {
        clock.Advance(kPollMs);
        Poll(device);
    }
    state.counters["poll_share_pct"] = PollShare();
}

void BM_ExperimentPoll(benchmark::State& state, const ExperimentKind* kind) {
    FakeClock clock;
    Device device(clock);
    Experiment experiment(Settings(*kind), clock.Peek());
    device.SetBoxModel(&experiment);
    int polls = 0;
    for (auto _ : state) {
        clock.Advance(kPollMs);
        if (++polls % 100 == 0) device.WriteDigitalOutputs(polls / 100 % 2 ? 0x15 : 0x0A);
        Poll(device);
    }
    state.counters["poll_share_pct"] = PollShare();
}

void BM_ModelStep(benchmark::State& state, const ExperimentKind* kind) {
    const Settings settings(*kind);
    const auto model = kind->make(settings);
    struct NoRules final : Rules {
        void Breach(const char*) override {}
    } rules;
    ModelOutputs outputs;
    outputs.digital = 1;
    const double dt = kind->stepMs / 1000.0;
    double t = 0;
    for (auto _ : state) {
        t += dt;
        model->Step(t, dt, outputs, rules);
        benchmark::DoNotOptimize(model->Inputs());
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BM_SimulationPoll", BM_SimulationPoll)->Apply(bench::FiveTimes);
    for (const ExperimentKind* kind : Experiments())
        benchmark::RegisterBenchmark(("BM_ExperimentPoll/" + std::string(kind->name)).c_str(), BM_ExperimentPoll,
                                     kind)
            ->Apply(bench::FiveTimes);
    for (const ExperimentKind* kind : Experiments())
        benchmark::RegisterBenchmark(("BM_ModelStep/" + std::string(kind->name)).c_str(), BM_ModelStep, kind)
            ->Apply(bench::ThreeTimes);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
