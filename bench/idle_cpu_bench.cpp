// # CPU use of the idle window on the input/output page
// The real `kelvara` in simulation, opened on the page "Ein-/Ausgänge"
// (`KELVARA_START_PAGE=1`, as if the user had clicked its tab), left alone: its 10 ms
// poll reads the simulated inputs and repaints the meters, lamps and counter. After 3 s
// to settle, its user and system time (/proc/PID/stat) over 20 s of wall time
// (`KELVARA_IDLE_SECONDS` changes it), as percent of one core; `rss_mb` is its resident
// memory at the end. The display server's own work is not counted. `BM_IdleFloorCpu` is
// the same measurement of a bare Qt window of the same size whose 10 ms precise timer
// does nothing (`bench/idle_floor_window.cpp`): the part of the figure that comes from
// waking up a hundred times a second, before the poll does any work.
// Goal: under 2 % of one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "kelvara_process.h"

using namespace kelvara::bench;

namespace {

// Processor use of a program left alone on the display, in percent of one core.
void IdleCpu(benchmark::State& state, const std::vector<std::string>& env, const char* executable) {
    if (!DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const char* secondsText = std::getenv("KELVARA_IDLE_SECONDS");
    const int seconds = secondsText && std::atoi(secondsText) > 0 ? std::atoi(secondsText) : 20;
    state.SetLabel(PlatformName());
    double percent = 0, rssMb = 0;
    for (auto _ : state) {
        KelvaraProcess p(env, false, executable);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double cpu0 = p.CpuSeconds();
        const long long t0 = MonotonicNs();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double cpu1 = p.CpuSeconds();
        const long long t1 = MonotonicNs();
        rssMb = static_cast<double>(p.ResidentKb()) / 1024.0;
        if (!p.Running() || cpu0 < 0 || cpu1 < 0) {
            state.SkipWithError("the program did not keep running");
            break;
        }
        const double wall = static_cast<double>(t1 - t0) / 1e9;
        state.SetIterationTime(wall);
        percent = (cpu1 - cpu0) / wall * 100.0;
    }
    state.counters["cpu_percent"] = percent;
    state.counters["rss_mb"] = rssMb;
}

void BM_IdleWindowCpu(benchmark::State& state) { IdleCpu(state, {"KELVARA_START_PAGE=1"}, KELVARA_EXECUTABLE); }
BENCHMARK(BM_IdleWindowCpu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdleFloorCpu(benchmark::State& state) { IdleCpu(state, {}, KELVARA_IDLE_FLOOR_EXECUTABLE); }
BENCHMARK(BM_IdleFloorCpu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
