// # Resident memory over an hour of recording
// The whole window (offscreen, simulated inputs, a fake clock) records for one simulated
// hour as fast as it can: the Y-t and bit recorders on "20 Minuten" (1500 samples per
// sweep) with "Dauer" checked, the X-Y recorder on "Sehr Schnell" (10 ms), started again
// whenever its 8190 points are full. Every recorder the window has takes part (the label
// names them); each timer fires at its interval on the fake clock, and the window's
// events are processed once per simulated second, so the charts are painted as on
// screen. The search of the first showing finds no serial port (`KELVARA_COM1` ...
// `KELVARA_COM4` lead nowhere). The counters give the process's VmRSS at start, after the first simulated
// minute and at the end; the time is the wall time the hour took.
// Goal: resident memory flat over long runs (the sample buffers are fixed).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/pages/app_font.h"
#include "app/window/main_window.h"
#include "doubles/fake_clock.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

double ResidentMb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return static_cast<double>(kb) / 1024.0;
}

// A recorder as the user drives it: its controls found by name.
struct RecorderControls {
    const char* title;
    const char* switchName;
    const char* timerName;
    const char* timeBaseName;
    int timeBaseEntry;
    const char* continuousName; // nullptr: restarted by hand when it stops
};

constexpr RecorderControls kRecorders[] = {
    {"Y-t", "ytswitch", "yttimer", "Timeyt", 11, "YTDauer"},
    {"X-Y", "xyswitch", "xytimer", "xytime", 0, nullptr},
    {"Bit", "ddswitch", "ddtimer", "timedd", 11, "bitdauer"},
};

struct DrivenRecorder {
    TRxSwitch* sw;
    QTimer* timer;
    uint32_t nextMs;
};

void BM_HourOfRecording(benchmark::State& state) {
    for (auto _ : state) {
        // The first showing searches for a box; its waits end on a clock that moves with
        // every reading.
        FakeClock clock(0, 1);
        TForm1 form(clock, {});
        form.show();
        QApplication::processEvents();
        clock.SetStepPerRead(0);
        clock.Set(0);
        const double rssStart = ResidentMb();
        // Choosing a recorder's tab stops the input/output poll, which would turn the
        // recorders' switches off.
        form.PageControl1->setCurrentIndex(2);

        std::vector<DrivenRecorder> driven;
        std::string label;
        for (const RecorderControls& r : kRecorders) {
            auto* sw = form.findChild<TRxSwitch*>(r.switchName);
            auto* timer = form.findChild<QTimer*>(r.timerName);
            if (!sw || !timer) continue;
            if (auto* base = form.findChild<QComboBox*>(r.timeBaseName)) {
                base->setCurrentIndex(r.timeBaseEntry);
                emit base->activated(r.timeBaseEntry);
            }
            if (r.continuousName)
                if (auto* box = form.findChild<QCheckBox*>(r.continuousName)) box->setChecked(true);
            sw->setStateOn(true);
            driven.push_back({sw, timer, 0});
            label += (label.empty() ? "" : ", ") + std::string(r.title);
        }
        if (driven.empty()) {
            state.SkipWithError("no recorder in the window");
            break;
        }
        state.SetLabel(label);

        const auto wall0 = std::chrono::steady_clock::now();
        constexpr uint32_t kHourMs = 3600u * 1000u;
        uint32_t nextEventsMs = 1000;
        double rssMinute = -1;
        long long ticks = 0;
        for (uint32_t now = 0; now < kHourMs;) {
            // The next timer due on the fake clock; a stopped recorder is started again.
            uint32_t next = nextEventsMs;
            for (DrivenRecorder& d : driven) {
                if (!d.timer->isActive() && !d.sw->StateOn()) d.sw->setStateOn(true);
                if (d.timer->isActive() && d.nextMs < next) next = d.nextMs;
            }
            clock.Set(now = next);
            for (DrivenRecorder& d : driven) {
                if (!d.timer->isActive() || d.nextMs != now) continue;
                QMetaObject::invokeMethod(d.timer, "timeout");
                d.nextMs = now + static_cast<uint32_t>(std::max(1, d.timer->interval()));
                ++ticks;
            }
            for (DrivenRecorder& d : driven)
                if (d.nextMs <= now) d.nextMs = now + static_cast<uint32_t>(std::max(1, d.timer->interval()));
            if (now == nextEventsMs) {
                QApplication::processEvents();
                nextEventsMs += 1000;
                if (now == 60000) rssMinute = ResidentMb();
            }
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall0;
        state.SetIterationTime(wall.count());
        state.counters["rss_start_mb"] = rssStart;
        state.counters["rss_1min_mb"] = rssMinute;
        state.counters["rss_60min_mb"] = ResidentMb();
        state.counters["ticks"] = static_cast<double>(ticks);
    }
}
BENCHMARK(BM_HourOfRecording)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Recording on the simulation: the search at the first showing finds no port to probe.
    for (int n = 1; n <= 4; ++n)
        setenv(("KELVARA_COM" + std::to_string(n)).c_str(), "/nonexistent/kelvara-com", 1);
    QApplication app(argc, argv);
    SetApplicationFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
