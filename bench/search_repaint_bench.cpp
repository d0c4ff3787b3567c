// # Repaints during a search of four silent ports
// The window as the application makes it (`SetSearchAfterFirstFrame`), with COM1 to COM4
// led to four `kelvara-box` processes told `silent` (they take the line and never
// answer) and an empty USB folder, so the search probes every port to the end (about
// 4.8 s). While it runs, a 5 ms timer asks the status line to repaint; `max_gap_ms` is the
// longest time between two paints of it from the start of the search to its end, the
// longest a repaint request can have waited. Five searches, each in a new window; the
// counters give the min/median/max of the five longest gaps. `BM_BlockingSearchPaintGap`
// makes the same measurement once with the blocking search the tests use, for comparison:
// there the window paints nothing until the search is over. `goal_met` is 1 when the
// largest gap of the five searches is within 50 ms.
// Goal: with four silent ports the window answers a repaint within 50 ms throughout the
// search.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/app_font.h"
#include "app/window/main_window.h"
#include "box_process.h"
#include "common/clock.h"
#include "spread.h"

using namespace kelvara;
using namespace kelvara::gui;
using kelvara::test::BoxProcess;

namespace {

// Paint times of a widget, in ms of one timer.
class PaintTimes : public QObject {
public:
    PaintTimes(QWidget* w, const QElapsedTimer& t) : clock(t) { w->installEventFilter(this); }
    std::vector<double> at;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) at.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        return false;
    }

private:
    const QElapsedTimer& clock;
};

struct SilentPorts {
    std::vector<std::unique_ptr<BoxProcess>> boxes;
    std::string usbDir;
    bool ready = true;
    SilentPorts() {
        char name[] = "/tmp/kelvara-search-bench-XXXXXX";
        usbDir = ::mkdtemp(name);
        ::setenv("KELVARA_USB_DIR", usbDir.c_str(), 1);
        for (int n = 1; n <= 4; ++n) {
            boxes.push_back(std::make_unique<BoxProcess>("sios"));
            ready = ready && boxes.back()->Started() && boxes.back()->Command("silent");
            ::setenv(("KELVARA_COM" + std::to_string(n)).c_str(), boxes.back()->Link().c_str(), 1);
        }
    }
    ~SilentPorts() { std::filesystem::remove_all(usbDir); }
};

// The longest gap between paints of the status line during one search; -1 when the
// search did not run as expected.
double LongestGapDuringSearch(bool background) {
    SteadyClock clock;
    TForm1 form(clock, {});
    form.SetSearchAfterFirstFrame(background);
    QElapsedTimer elapsed;
    elapsed.start();
    auto* line = form.findChild<QLabel*>("StatusText");
    PaintTimes paints(line, elapsed);
    QTimer ask;
    ask.setInterval(5);
    QObject::connect(&ask, &QTimer::timeout, line, [line] { line->update(); });
    ask.start();

    double start = -1, end = -1;
    QObject::connect(&form.station(), &Station::searchRunningChanged, &form, [&](bool running) {
        (running ? start : end) = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
    });
    form.show();
    while (end < 0 && elapsed.elapsed() < 30000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (start < 0 || end < 0) return -1;
    double last = start, longest = 0;
    for (double t : paints.at) {
        if (t < start) continue;
        if (t > end) break;
        longest = std::max(longest, t - last);
        last = t;
    }
    return std::max(longest, end - last);
}

void SearchPaintGap(benchmark::State& state, bool background, int searches) {
    SilentPorts ports;
    if (!ports.ready) {
        state.SkipWithError("kelvara-box did not start");
        return;
    }
    std::vector<double> gaps;
    for (auto _ : state) {
        for (int i = 0; i < searches; ++i) {
            const double gap = LongestGapDuringSearch(background);
            if (gap < 0) {
                state.SkipWithError("the search did not run");
                return;
            }
            gaps.push_back(gap);
        }
    }
    kelvara::bench::MinMedianMax(state, "max_gap_ms", gaps);
    state.counters["searches"] = static_cast<double>(gaps.size());
    state.counters["goal_met"] = state.counters["max_gap_ms_max"] <= 50.0 ? 1 : 0;
}

void BM_SearchPaintGap(benchmark::State& state) { SearchPaintGap(state, true, 5); }
BENCHMARK(BM_SearchPaintGap)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BlockingSearchPaintGap(benchmark::State& state) { SearchPaintGap(state, false, 1); }
BENCHMARK(BM_BlockingSearchPaintGap)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    SetApplicationFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
