#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "hardware/detect.h"
#include "hardware/device.h"

// # Hardware search
// `DetectHardware` with the real termios port and the real clock, an empty USB folder
// (255 device numbers tried, none there), and either no serial port at all or COM1 to
// COM4 led to four pseudo-terminals that never answer. The floor (`floor_ms`) is what the
// probes themselves prescribe: per probe 12 bytes × 2 ms of waiting, 10 ms after the
// zero bytes and 210 ms for the reply that does not come (244 ms); the RS-Box stage of
// each port 2 ms and 210 ms more (212 ms); so 4 × 244 + 212 = 1188 ms a port. With no
// serial port the floor is 0: the time is the 255 USB opens and the 16 port look-ups.
//
// A search with no box is as fast as the probes allow. The window runs it off the main
// thread after its first frame and keeps painting meanwhile (`search_repaint_bench`).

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
