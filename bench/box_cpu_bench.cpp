// # Processor use with a box attached and during a wait
// The real `kelvara` on the input/output page (`KELVARA_START_PAGE=1`) polling a box
// played by `kelvara-box` on a pty (`KELVARA_COM1`; the other COM ports lead nowhere and
// no USB box answers), and a program that stands in "Warte 60 Sekunden" at "Turbo" 0,
// in the real window (`KELVARA_START_RUN=1` clicks "&Start" on the "Programm" page) and
// in `kelvara-cli run --turbo 0 --simulation`. A window opened on a program file shows
// the "Programm" page, yet the input/output poll runs until the user first picks a page
// (`poll:1`: the idle window's poll is part of the figure); `poll:0` has picked the
// first page (`KELVARA_START_PAGE=0`), which stops the poll, so the figure is the wait's.
// After 3 s to settle (the search, the first frame), the user and system time of the
// process (/proc/PID/stat) over 10 s of wall time, as percent of one core
// (`KELVARA_IDLE_SECONDS` changes the 10 s). `polls_per_s` counts the bytes the box
// received meanwhile over the three it gets per poll (input byte, inputs A and B); the
// RS-Box gets more bytes per poll, so its row shows `bytes_per_s` only. The display
// server's and the box's own work is not counted. Each row runs three times; the
// aggregates give min, median and max.
//
// Goal: polling a SIOS or an RS-Box under 5 % of one core, and the SIOS poll still 100
// per second; a program in "Warte" at "Turbo" 0 under 2 % (window and command line).
// `goal_met` is 1 where a repetition meets it.
#include <benchmark/benchmark.h>

#include "spread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "box_process.h"
#include "kelvara_process.h"

using namespace kelvara::bench;

namespace {

int MeasureSeconds() {
    const char* text = std::getenv("KELVARA_IDLE_SECONDS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 10;
}

void Spread(benchmark::internal::Benchmark* b) {
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    ThreeTimes(b);
}

// A folder of its own, empty, for the USB stand-in: no CompuLAB answers there.
struct EmptyFolder {
    std::string path;
    EmptyFolder() {
        char name[] = "/tmp/kelvara-bench-XXXXXX";
        if (mkdtemp(name)) path = name;
    }
    ~EmptyFolder() {
        if (!path.empty()) rmdir(path.c_str());
    }
};

// Percent of one core that p used over the measured seconds; negative when it ended.
double CpuPercent(KelvaraProcess& p, int seconds, const std::function<void()>& atStart = {}) {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (atStart) atStart();
    const double cpu0 = p.CpuSeconds();
    const long long t0 = MonotonicNs();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpu1 = p.CpuSeconds();
    const long long t1 = MonotonicNs();
    if (!p.Running() || cpu0 < 0 || cpu1 < 0) return -1;
    return (cpu1 - cpu0) / (static_cast<double>(t1 - t0) / 1e9) * 100.0;
}

void IoPageWithBox(benchmark::State& state, const char* kind, bool countPolls) {
    if (!DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const int seconds = MeasureSeconds();
    state.SetLabel(kind);
    for (auto _ : state) {
        kelvara::test::BoxProcess box(kind);
        EmptyFolder usb;
        std::atomic<long> received{0};
        std::atomic<bool> counting{false}, done{false};
        // Reads the box's report away, so that it never blocks on a full pipe.
        std::thread drain([&] {
            while (!done)
                if (box.NextLine(20).rfind("received", 0) == 0 && counting) ++received;
        });
        KelvaraProcess p({"KELVARA_START_PAGE=1", "KELVARA_COM1=" + box.Link(), "KELVARA_COM2=/nonexistent/com2",
                          "KELVARA_COM3=/nonexistent/com3", "KELVARA_COM4=/nonexistent/com4",
                          "KELVARA_USB_DIR=" + usb.path},
                         false);
        const double percent = CpuPercent(p, seconds, [&] { counting = true; });
        counting = false;
        done = true;
        drain.join();
        if (percent < 0) {
            state.SkipWithError("kelvara did not keep running");
            break;
        }
        state.SetIterationTime(seconds);
        const double bytesPerSecond = static_cast<double>(received) / seconds;
        state.counters["cpu_percent"] = percent;
        state.counters["bytes_per_s"] = bytesPerSecond;
        if (countPolls) state.counters["polls_per_s"] = bytesPerSecond / 3;
        const bool pollsKept = !countPolls || bytesPerSecond / 3 >= 97;
        state.counters["goal_met"] = percent < 5 && bytesPerSecond > 0 && pollsKept ? 1 : 0;
    }
}

void BM_IoPageWithSios(benchmark::State& state) { IoPageWithBox(state, "sios", true); }
BENCHMARK(BM_IoPageWithSios)->Apply(Spread);

void BM_IoPageWithRsBox(benchmark::State& state) { IoPageWithBox(state, "rsbox", false); }
BENCHMARK(BM_IoPageWithRsBox)->Apply(Spread);

// A program file that waits a minute, then writes one line. It lies in a folder of its
// own: the window's file dialogs watch the folder of the file opened, and a busy /tmp
// would make that the figure.
struct WaitingProgram {
    EmptyFolder folder;
    std::string path = folder.path + "/warte.kvp";
    WaitingProgram() {
        std::ofstream out(path, std::ios::binary);
        out << "[Wekta]\r\nDatei=\r\nDatum=\r\nKlasse=\r\nInfo=\r\nDelay=0\r\nVersion=1.00\r\nAutor=\r\nLine=1\r\n"
               "PROGRAMM\r\n Warte 60 Sekunden\r\n Schreibe fertig\r\nENDE.\r\n";
    }
    ~WaitingProgram() { std::remove(path.c_str()); }
};

void WaitingAtTurbo0(benchmark::State& state, bool window, bool poll = false) {
    if (window && !DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const int seconds = MeasureSeconds();
    const WaitingProgram waiting;
    const std::string& program = waiting.path;
    EmptyFolder usb;
    for (auto _ : state) {
        std::vector<std::string> env{"KELVARA_START_RUN=1", "KELVARA_COM1=/nonexistent/com1",
                                     "KELVARA_COM2=/nonexistent/com2", "KELVARA_COM3=/nonexistent/com3",
                                     "KELVARA_COM4=/nonexistent/com4", "KELVARA_USB_DIR=" + usb.path};
        if (!poll) env.insert(env.begin(), "KELVARA_START_PAGE=0");
        KelvaraProcess p = window ? KelvaraProcess(env, false, KELVARA_EXECUTABLE, {program})
                                  : KelvaraProcess({}, false, KELVARA_CLI_EXECUTABLE,
                                                   {"run", program, "--turbo", "0", "--simulation"});
        const double percent = CpuPercent(p, seconds);
        if (percent < 0) {
            state.SkipWithError("the program did not keep running");
            break;
        }
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = percent;
        state.counters["goal_met"] = percent < 2 ? 1 : 0;
    }
}

void BM_WarteInTheWindow(benchmark::State& state) { WaitingAtTurbo0(state, true, state.range(0) != 0); }
BENCHMARK(BM_WarteInTheWindow)->ArgName("poll")->Arg(0)->Arg(1)->Apply(Spread);

void BM_WarteOnTheCommandLine(benchmark::State& state) { WaitingAtTurbo0(state, false); }
BENCHMARK(BM_WarteOnTheCommandLine)->Apply(Spread);

} // namespace

BENCHMARK_MAIN();
