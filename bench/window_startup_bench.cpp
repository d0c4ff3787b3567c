// # Start-up to the shown window
// The real `kelvara` started as a new process, from just before it is started until its
// first frame is on screen (the first expose of the main window, painted and flushed),
// in simulation: `KELVARA_REPORT_STARTUP=1` makes it print the time and its resident
// memory (VmRSS) at that moment, then quit. Ten starts; the label names the Qt platform
// (under xvfb-run: xcb on Xvfb). The time includes loading the shared libraries, Qt's
// platform and font set-up, building all pages and the hardware search of the first
// showing.
// Goal: start-up under 300 ms; resident memory after start under 60 MB.
#include <benchmark/benchmark.h>

#include "kelvara_process.h"

using namespace kelvara::bench;

namespace {

void BM_StartupToShownWindow(benchmark::State& state) {
    if (!DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    state.SetLabel(PlatformName());
    double rssMb = 0;
    for (auto _ : state) {
        const long long t0 = MonotonicNs();
        KelvaraProcess p({"KELVARA_REPORT_STARTUP=1"}, true);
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
BENCHMARK(BM_StartupToShownWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
