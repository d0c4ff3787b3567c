// # Start-up to the shown window
// The real `kelvara` started as a new process, from just before it is started until its
// first frame is on screen (the first expose of the main window, painted and flushed),
// in simulation: `KELVARA_REPORT_STARTUP=1` makes it print the time and its resident
// memory (VmRSS) at that moment, then quit. Ten starts; the label names the Qt platform
// (under xvfb-run: xcb on Xvfb). The time includes loading the shared libraries, Qt's
// platform and font set-up, building all pages and the hardware search of the first
// showing, which probes every serial port present before the window is painted: a port
// with nothing on it costs 1.2 s (see the hardware search). `BM_StartupNoSerialPorts`
// leads COM1 to COM4 to paths that do not exist (`KELVARA_COM1` ... `KELVARA_COM4`), as
// on a machine without serial ports.
// Goal: start-up under 300 ms; resident memory after start under 60 MB.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kelvara_process.h"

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

} // namespace

BENCHMARK_MAIN();
