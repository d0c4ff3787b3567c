// # Start-up to the first frame
// The real `kelvara` started as a new process, from just before it is started until its
// first frame is on screen (the first expose of the main window, painted and flushed),
// in simulation: `KELVARA_REPORT_STARTUP=1` makes it print the time and its resident
// memory (VmRSS) at that moment, then quit. The label names the Qt platform (under
// xvfb-run: xcb on Xvfb). The time includes loading the shared libraries, Qt's platform
// and font set-up and building all pages; the file and print dialogs are built on first
// use, and the hardware search starts only after the first frame, off the main thread, so
// serial ports do not delay it (`BM_StartupNoSerialPorts` leads COM1 to COM4 to paths
// that do not exist, as on a machine without serial ports).
// `BM_FirstFrameAgainstBareWindow` starts, ten times in turn, `kelvara` and a bare Qt
// window of the same size (`bench/idle_floor_window.cpp`, which reports its first frame
// the same way): the min/median/max of both, `ratio` the ratio of the medians, and
// `goal_met` 1 when it is at most 1.5.
// Goal: the first frame at most 1.5 × a bare Qt window measured in the same run;
// resident memory after start under 60 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kelvara_process.h"
#include "spread.h"

using namespace kelvara::bench;

namespace {

void StartupToShownWindow(benchmark::State& state, std::vector<std::string> env) {
    if (!DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    state.SetLabel(PlatformName());
    double rssMb = 0;
    for (auto _ : state) {
        const long long t0 = MonotonicNs();
        KelvaraProcess p(env, true);
        const std::string line = p.WaitForLine("kelvara-startup ", 20000);
        const long long shown = Field(line, "monotonic_ns");
        const long long rssKb = Field(line, "rss_kb");
        if (!p.Started() || shown < t0 || rssKb < 0) {
            state.SkipWithError("kelvara gave no start-up report");
            break;
        }
        state.SetIterationTime(static_cast<double>(shown - t0) / 1e9);
        rssMb = static_cast<double>(rssKb) / 1024.0;
        p.Wait();
    }
    state.counters["rss_mb"] = rssMb;
}
void BM_StartupToShownWindow(benchmark::State& state) { StartupToShownWindow(state, {"KELVARA_REPORT_STARTUP=1"}); }
BENCHMARK(BM_StartupToShownWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_StartupNoSerialPorts(benchmark::State& state) {
    std::vector<std::string> env{"KELVARA_REPORT_STARTUP=1"};
    for (int n = 1; n <= 4; ++n) env.push_back("KELVARA_COM" + std::to_string(n) + "=/nonexistent/kelvara-com");
    StartupToShownWindow(state, env);
}
BENCHMARK(BM_StartupNoSerialPorts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The time to the first frame of one start, in ms, or -1.
double FirstFrameMs(const std::vector<std::string>& env, const char* executable) {
    const long long t0 = MonotonicNs();
    KelvaraProcess p(env, true, executable);
    const long long shown = Field(p.WaitForLine("kelvara-startup ", 20000), "monotonic_ns");
    p.Wait();
    return p.Started() && shown >= t0 ? static_cast<double>(shown - t0) / 1e6 : -1;
}

void BM_FirstFrameAgainstBareWindow(benchmark::State& state) {
    if (!DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    state.SetLabel(PlatformName());
    const std::vector<std::string> env{"KELVARA_REPORT_STARTUP=1"};
    std::vector<double> window, bare;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            const double w = FirstFrameMs(env, KELVARA_EXECUTABLE);
            const double b = FirstFrameMs(env, KELVARA_IDLE_FLOOR_EXECUTABLE);
            if (w < 0 || b < 0) {
                state.SkipWithError("a start gave no report");
                return;
            }
            window.push_back(w);
            bare.push_back(b);
        }
    }
    MinMedianMax(state, "kelvara_ms", window);
    MinMedianMax(state, "bare_ms", bare);
    const double ratio = state.counters["kelvara_ms_median"] / state.counters["bare_ms_median"];
    state.counters["ratio"] = ratio;
    state.counters["goal_met"] = ratio <= 1.5 ? 1 : 0;
}
BENCHMARK(BM_FirstFrameAgainstBareWindow)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
