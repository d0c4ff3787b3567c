#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "hardware/detect.h"
#include "hardware/device.h"

// The hardware search with the real termios port and the real clock: without any serial
// port, and with four silent ones (pseudo-terminals nobody answers on). The floor is the
// waits the probes prescribe: per probe 12 bytes x 2 ms, 10 ms after the zero bytes and
// 210 ms for the missing reply; the RS-Box stage of each port 2 ms and 210 ms more.

using namespace kelvara;

namespace {

constexpr double kProbeFloorMs = 12 * 2 + 10 + 210;
constexpr double kRsBoxStageFloorMs = 2 + 210;
constexpr double kSilentPortFloorMs = 4 * kProbeFloorMs + kRsBoxStageFloorMs;

// An empty USB folder, so the USB search opens 255 numbers and finds none.
struct EmptyUsbFolder {
    std::string dir;
    EmptyUsbFolder() {
        char name[] = "/tmp/kelvara-detect-bench-XXXXXX";
        dir = ::mkdtemp(name);
        ::setenv("KELVARA_USB_DIR", dir.c_str(), 1);
    }
    ~EmptyUsbFolder() { std::filesystem::remove_all(dir); }
};

// A pseudo-terminal whose far end stays open and silent.
struct SilentPort {
    int master = -1;
    std::string path;
    SilentPort() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        path = ::ptsname(master);
    }
    ~SilentPort() {
        if (master >= 0) ::close(master);
    }
};

void Search(benchmark::State& state, int silentPorts) {
    EmptyUsbFolder usb;
    std::vector<SilentPort> ports(static_cast<size_t>(silentPorts));
    for (int n = 1; n <= 4; ++n) {
        const std::string path = n <= silentPorts ? ports[static_cast<size_t>(n - 1)].path : "";
        ::setenv(("KELVARA_COM" + std::to_string(n)).c_str(), path.c_str(), 1);
    }
    SteadyClock clock;
    for (auto _ : state) {
        Device device(clock);
        benchmark::DoNotOptimize(DetectHardware(device));
    }
    const double floorMs = silentPorts * kSilentPortFloorMs;
    state.counters["floor_ms"] = floorMs;
}

void BM_SearchNoBoxNoPorts(benchmark::State& state) { Search(state, 0); }
void BM_SearchFourSilentPorts(benchmark::State& state) { Search(state, 4); }

} // namespace

BENCHMARK(BM_SearchNoBoxNoPorts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchFourSilentPorts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
