// # Serial exchanges against kelvara-box, and waits with the real clock
// One analog read and one poll of the input/output page (the outputs from memory, the
// input byte, inputs A and B) against kelvara-box on a pty, with the real termios port
// and the real clock. The floor is the protocol's own cost: 2 ms after every byte sent,
// 1 ms more after each RS-Box byte of its analog sequence; a pty adds no line delay.
// `floor_ms` is that floor, `ratio` the time over it; the label names the box. The
// CompuLAB, the C-Control and the Camface send as many bytes as the SIOS and cost the
// same. On a real line at 19200 baud each byte adds about 0.6 ms of transmission time
// (11 bits per byte) and each reply as much again.
//
// `DelayAccuracy/ms` times `DelayMs` on the steady clock for the waits the program
// makes: 1 ms (RS-Box), 2 ms (after each byte sent), 10 ms (the search's pause);
// `cpu_share` the processor time of the waiting thread over the wall time (1 would be a
// busy wait); `median_error_ms`, `p99_error_ms` and `worst_error_ms` are the absolute
// deviations at the median, the 99th percentile and the largest one (a shared machine
// under load preempts the odd wait by milliseconds: that is the worst, not the wait).
// `RunnerStepPause/turbo` is the same for the pause between two steps of a
// program run at "Turbo" 1 to 4 (100, 50, 20, 10 ms), measured from one step's start to
// the next on the thread that runs the steps, so it includes the step and the hand-over.
// Each row runs five times; the aggregates give min, median and max.
//
// Goal: serial exchanges within 1.05 × the prescribed waits (`ratio` ≤ 1.05); the
// waits within ±0.3 ms of their length (`p99_error_ms` ≤ 0.3) without keeping a
// processor busy (`cpu_share` well below 1). `goal_met` is 1 where a row meets it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "simulated_run.h"
#include "spread.h"

#include "box_process.h"
#include "common/clock.h"
#include "hardware/device.h"
#include "hardware/serial_definition.h"
#include "program/interpreter.h"
#include "program/key_state.h"
#include "program/line_list.h"
#include "program/output_lines.h"
#include "program/runner.h"
#include "program/step_hand_over.h"

using namespace kelvara;

namespace {

struct Kind {
    const char* name;
    int32_t hardwareKind;
    const char* templateText;
    double analogFloorMs;
    double pollFloorMs;
};

constexpr Kind kKinds[] = {
    {"sios", hkSios, kSerialTemplate19200, 2.0, 6.0},
    {"zelle", hkZelle, kSerialTemplate9600, 4.0, 10.0},
    {"rsbox", hkRsBox, kSerialTemplate19200, 12.0, 26.0},
};

// The box on COM1, its output read away so that it never blocks on a full pipe.
struct BoxOnCom1 {
    SteadyClock clock;
    test::BoxProcess box;
    Device device{clock};
    std::atomic<bool> done{false};
    std::thread drain;
    explicit BoxOnCom1(const Kind& k) : box(k.name) {
        ::setenv("KELVARA_COM1", box.Link().c_str(), 1);
        box.Command("analog 1 100");
        box.Command("analog 2 200");
        box.Command("inputs 7");
        device.OpenSerialPort(SerialDefinitionForPort(k.templateText, 1));
        device.HardwareKind = k.hardwareKind;
        drain = std::thread([this] {
            while (!done) box.NextLine(20);
        });
    }
    ~BoxOnCom1() {
        done = true;
        drain.join();
    }
};

double Seconds(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The time per iteration over the floor, and whether it is within 1.05 of it.
void Ratio(benchmark::State& state, double floorMs, double wallSeconds) {
    const double perIterationMs = wallSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = perIterationMs / floorMs;
    state.counters["goal_met"] = perIterationMs / floorMs <= 1.05 ? 1 : 0;
}

void AnalogRead(benchmark::State& state) {
    const Kind& k = kKinds[state.range(0)];
    BoxOnCom1 b(k);
    state.SetLabel(k.name);
    const double start = Seconds(CLOCK_MONOTONIC);
    for (auto _ : state) {
        if (b.device.ReadAnalogInput(1) < 0) state.SkipWithError("no reply");
    }
    Ratio(state, k.analogFloorMs, Seconds(CLOCK_MONOTONIC) - start);
}

void InputPagePoll(benchmark::State& state) {
    const Kind& k = kKinds[state.range(0)];
    BoxOnCom1 b(k);
    state.SetLabel(k.name);
    const double start = Seconds(CLOCK_MONOTONIC);
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.device.GetDigitalOutputs());
        if (b.device.ReadDigitalInputs() < 0 || b.device.ReadAnalogInput(1) < 0 || b.device.ReadAnalogInput(2) < 0)
            state.SkipWithError("no reply");
    }
    Ratio(state, k.pollFloorMs, Seconds(CLOCK_MONOTONIC) - start);
}

// How far a set of waits missed their length, and the share of a processor the waiting
// thread used meanwhile.
struct WaitFigures {
    std::vector<double> errorsMs;
    void Add(double errorMs) { errorsMs.push_back(errorMs); }
    double AbsoluteAt(double share) const {
        if (errorsMs.empty()) return 0;
        std::vector<double> a;
        for (double e : errorsMs) a.push_back(std::fabs(e));
        std::sort(a.begin(), a.end());
        return a[std::min(a.size() - 1, static_cast<size_t>(share * static_cast<double>(a.size())))];
    }
    void Report(benchmark::State& state, double cpuSeconds, double wallSeconds) const {
        state.counters["median_error_ms"] = AbsoluteAt(0.5);
        state.counters["p99_error_ms"] = AbsoluteAt(0.99);
        state.counters["worst_error_ms"] = AbsoluteAt(1.0);
        state.counters["cpu_share"] = wallSeconds > 0 ? cpuSeconds / wallSeconds : 0;
        state.counters["goal_met"] = AbsoluteAt(0.99) <= 0.3 ? 1 : 0;
    }
};

void DelayAccuracy(benchmark::State& state) {
    const auto ms = static_cast<uint32_t>(state.range(0));
    SteadyClock clock;
    WaitFigures figures;
    const double cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID), wall0 = Seconds(CLOCK_MONOTONIC);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DelayMs(clock, ms);
        figures.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() - ms);
    }
    figures.Report(state, Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0, Seconds(CLOCK_MONOTONIC) - wall0);
}

void RunnerStepPause(benchmark::State& state) {
    const int turbo = static_cast<int>(state.range(0));
    bench::SimulatedRun r({"PROGRAMM", " Wiederhole", " Bis Zahl = 1", "ENDE."});
    StepQueue queue;
    Runner runner(r.output, r.list, r.display, r.menu, r.interpreter, queue);
    runner.RxSlider1Change(turbo);
    const double pauseMs = Runner::StepDelayForSlider(turbo);
    // About two seconds of steps per repetition, so that the short pauses give enough
    // samples for a percentile.
    const int steps = std::max(20, static_cast<int>(2000 / pauseMs));
    WaitFigures figures;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        runner.Start();
        queue.RunPending(1000);
        auto last = std::chrono::steady_clock::now();
        const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = Seconds(CLOCK_MONOTONIC);
        for (int i = 0; i < steps; ++i) {
            queue.RunPending(1000);
            const auto now = std::chrono::steady_clock::now();
            figures.Add(std::chrono::duration<double, std::milli>(now - last).count() - pauseMs);
            last = now;
        }
        cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        wall += Seconds(CLOCK_MONOTONIC) - wall0;
        runner.Stop();
    }
    // Both threads count here: the one that paces and the one that runs the steps.
    figures.Report(state, cpu, wall);
}

BENCHMARK(AnalogRead)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Apply(kelvara::bench::FiveTimes);
BENCHMARK(InputPagePoll)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Apply(kelvara::bench::FiveTimes);
BENCHMARK(DelayAccuracy)->Arg(1)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Apply(kelvara::bench::FiveTimes);
BENCHMARK(RunnerStepPause)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Apply(kelvara::bench::FiveTimes);

} // namespace

BENCHMARK_MAIN();
