// # CPU use of the idle window on the input/output page
// The real `kelvara` in simulation, opened on the page "Ein-/Ausgänge"
// (`KELVARA_START_PAGE=1`, as if the user had clicked its tab), left alone: its 10 ms
// poll reads the simulated inputs and repaints a meter, lamp or counter when what it shows
// changes (the simulated inputs move by about 20 counts a second). COM1 to COM4 lead to
// paths that do not exist, so that no search of real ports is measured. After 3 s to
// settle, its user and system time (/proc/PID/stat) over 10 s of wall time
// (`KELVARA_IDLE_SECONDS` changes it), as percent of one core; `rss_mb` is its resident
// memory at the end. The display server's own work is not counted. The floor is the same
// measurement of a bare Qt window of the same size whose 10 ms precise timer does nothing
// (`bench/idle_floor_window.cpp`): the part that comes from waking up a hundred times a
// second. `BM_IdleWindowAgainstFloor` measures both in turn, five times each: min/median/
// max of each, `ratio` the ratio of the medians, `goal_met` 1 when it is at most 2.
// Goal: the idle window at most 2 × the bare 10 ms-timer window measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kelvara_process.h"
#include "spread.h"

using namespace kelvara::bench;

namespace {

std::vector<std::string> WithoutSerialPorts(std::vector<std::string> env) {
    for (int n = 1; n <= 4; ++n) env.push_back("KELVARA_COM" + std::to_string(n) + "=/nonexistent/kelvara-com");
    return env;
}

int IdleSeconds() {
    const char* secondsText = std::getenv("KELVARA_IDLE_SECONDS");
    return secondsText && std::atoi(secondsText) > 0 ? std::atoi(secondsText) : 10;
}

// Processor use of a program left alone on the display, in percent of one core, and its
// resident memory in MB; negative when it did not keep running.
std::pair<double, double> IdleOnce(const std::vector<std::string>& env, const char* executable) {
    KelvaraProcess p(env, false, executable);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double cpu0 = p.CpuSeconds();
    const long long t0 = MonotonicNs();
    std::this_thread::sleep_for(std::chrono::seconds(IdleSeconds()));
    const double cpu1 = p.CpuSeconds();
    const long long t1 = MonotonicNs();
    const double rssMb = static_cast<double>(p.ResidentKb()) / 1024.0;
    if (!p.Running() || cpu0 < 0 || cpu1 < 0) return {-1, -1};
    return {(cpu1 - cpu0) / (static_cast<double>(t1 - t0) / 1e9) * 100.0, rssMb};
}

void BM_IdleWindowAgainstFloor(benchmark::State& state) {
    if (!DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    state.SetLabel(PlatformName());
    std::vector<double> window, floor;
    double rssMb = 0;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            const auto [w, rss] = IdleOnce(WithoutSerialPorts({"KELVARA_START_PAGE=1"}), KELVARA_EXECUTABLE);
            const auto [f, floorRss] = IdleOnce({}, KELVARA_IDLE_FLOOR_EXECUTABLE);
            if (w < 0 || f < 0) {
                state.SkipWithError("a program did not keep running");
                return;
            }
            window.push_back(w);
            floor.push_back(f);
            rssMb = rss;
        }
    }
    MinMedianMax(state, "window_pct", window);
    MinMedianMax(state, "floor_pct", floor);
    const double ratio = state.counters["window_pct_median"] / state.counters["floor_pct_median"];
    state.counters["ratio"] = ratio;
    state.counters["goal_met"] = ratio <= 2.0 ? 1 : 0;
    state.counters["rss_mb"] = rssMb;
}
BENCHMARK(BM_IdleWindowAgainstFloor)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
