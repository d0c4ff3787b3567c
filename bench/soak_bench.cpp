// # Soak: an hour of recording with a box pulled out and plugged in every minute
// The whole window (offscreen, real clock) with kelvara-box playing a CompuLAB on COM1
// (a pty) records on all three recorders at once: Y-t and bit on " 10 Sekunden" with
// "Dauer" checked, X-Y on "Sehr Schnell", each started again when it stops. Every
// period the box is unplugged; the recorders' failed readings must end in the
// simulation ("Hardware: Keine, Simulation"); then it is plugged in again and
// "Harware suchen." must find it. The counters give VmRSS, open file descriptors and
// threads at the start (after the first search) and at the end, and how many of the
// unplugs ended in the simulation and how many replugs were found.
// KELVARA_SOAK_SECONDS sets the length (default 3600), KELVARA_SOAK_PERIOD_SECONDS the
// time between two unplugs (default 60); try it with KELVARA_SOAK_SECONDS=120.
// Goal: memory, descriptors and threads flat; every unplug ends in the simulation and
// every replug is found.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "app/window/main_window.h"
#include "common/clock.h"
#include "integration/box_process.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;
using kelvara::test::BoxProcess;

namespace {

const QString kSimulation = "Hardware: Keine, Simulation";

long StatusField(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) value = std::strtol(line + n, nullptr, 10);
    std::fclose(f);
    return value;
}

long OpenFds() {
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return -1;
    long n = 0;
    while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') ++n;
    ::closedir(d);
    return n - 1; // the one opendir holds
}

int EnvSeconds(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

struct Recorder {
    const char* switchName;
    const char* timeBaseName;
    int timeBaseEntry;
    const char* continuousName;
};

constexpr Recorder kRecorders[] = {
    {"ytswitch", "Timeyt", 3, "YTDauer"},
    {"xyswitch", "xytime", 0, nullptr},
    {"ddswitch", "timedd", 3, "bitdauer"},
};

// Processes events for a while, or until the condition holds; whether it held.
template <typename Condition> bool RunEventsUntil(int limitMs, Condition done) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < limitMs) {
        if (done()) return true;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return done();
}

void BM_SoakWithUnplugs(benchmark::State& state) {
    const int seconds = EnvSeconds("KELVARA_SOAK_SECONDS", 3600);
    const int period = EnvSeconds("KELVARA_SOAK_PERIOD_SECONDS", 60);
    for (auto _ : state) {
        BoxProcess box("compulab");
        if (!box.Started()) {
            state.SkipWithError("kelvara-box did not start");
            break;
        }
        ::setenv("KELVARA_COM1", box.Link().c_str(), 1);
        for (const char* other : {"KELVARA_COM2", "KELVARA_COM3", "KELVARA_COM4"}) ::setenv(other, "", 1);
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        if (!RunEventsUntil(5000, [&] { return form.windowHandle() && form.windowHandle()->isExposed(); })) {
            state.SkipWithError("the window was not shown");
            break;
        }
        form.PageControl1->setCurrentIndex(2); // off the input/output page: its poll stops
        std::vector<TRxSwitch*> switches;
        for (const Recorder& r : kRecorders) {
            auto* sw = form.findChild<TRxSwitch*>(r.switchName);
            if (!sw) continue;
            if (auto* base = form.findChild<QComboBox*>(r.timeBaseName)) {
                base->setCurrentIndex(r.timeBaseEntry);
                emit base->activated(r.timeBaseEntry);
            }
            if (r.continuousName)
                if (auto* c = form.findChild<QCheckBox*>(r.continuousName)) c->setChecked(true);
            switches.push_back(sw);
        }
        const auto startAll = [&] {
            for (TRxSwitch* sw : switches)
                if (!sw->StateOn()) sw->setStateOn(true);
        };
        form.HardFindClick();
        const bool firstFound = form.StatusLine() != kSimulation;
        startAll();
        RunEventsUntil(1000, [] { return false; });
        const long rss0 = StatusField("VmRSS:"), threads0 = StatusField("Threads:"), fds0 = OpenFds();

        int cycles = 0, toSimulation = 0, found = 0;
        QElapsedTimer total;
        total.start();
        for (int cycle = 0; cycle < std::max(1, seconds / period); ++cycle) {
            const qint64 cycleEnd = 1000LL * period * (cycle + 1);
            RunEventsUntil(static_cast<int>(cycleEnd - total.elapsed() - 2000), [&] {
                startAll();
                return false;
            });
            ++cycles;
            if (!box.Command("unplug", "unplugged")) break;
            if (RunEventsUntil(5000, [&] { return form.StatusLine() == kSimulation; })) ++toSimulation;
            if (!box.Command("plug", "ready " + box.Link())) break;
            form.HardFindClick();
            if (form.StatusLine() != kSimulation) ++found;
            startAll();
            RunEventsUntil(static_cast<int>(std::max<qint64>(0, cycleEnd - total.elapsed())), [] { return false; });
        }
        state.SetIterationTime(static_cast<double>(total.elapsed()) / 1000.0);
        state.SetLabel(firstFound ? "box found at start" : "box NOT found at start");
        state.counters["rss_start_mb"] = static_cast<double>(rss0) / 1024.0;
        state.counters["rss_end_mb"] = static_cast<double>(StatusField("VmRSS:")) / 1024.0;
        state.counters["fds_start"] = static_cast<double>(fds0);
        state.counters["fds_end"] = static_cast<double>(OpenFds());
        state.counters["threads_start"] = static_cast<double>(threads0);
        state.counters["threads_end"] = static_cast<double>(StatusField("Threads:"));
        state.counters["unplugs"] = cycles;
        state.counters["to_simulation"] = toSimulation;
        state.counters["replugs_found"] = found;
    }
}
BENCHMARK(BM_SoakWithUnplugs)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
