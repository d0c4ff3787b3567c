// # X-Y chart repaint
// Repainting the X-Y chart with a full point buffer: background, grid with labels and
// captions, then the 8189 lines between the 8190 kept points (the simulated sines,
// sampled every 100 ms until recording stops by itself) redrawn from `OnPainted`, on the
// window's retained image through `QtSurface`, at the window's first size (347 × 295)
// and on a large window (1200 × 800); and one tick of the timer between recordings (two
// readings, the two voltage texts, the exclusive-or cursor erased and drawn again).
// Goal: a repaint of the fullest buffer well below one frame; a tick far below the
// shortest interval of 10 ms ("Sehr Schnell").
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/voltage_scale.h"
#include "recorders/xy_recorder.h"
#include "widgets/qt_surface.h"

using namespace kelvara;

namespace {

struct IdleTimer final : RecorderTimer {
    bool enabled = false;
    void Enable() override { enabled = true; }
    void Disable() override { enabled = false; }
    bool Enabled() const override { return enabled; }
    void SetInterval(int) override {}
};

struct PlainSwitch final : RecorderSwitch {
    bool state = false;
    bool StateOn() const override { return state; }
    void SetStateOn(bool on) override { state = on; }
};

struct FullChart {
    QImage image;
    gui::QtSurface surface;
    FakeClock clock{0};
    Device device{clock};
    VoltageScale scale;
    TDiagram diagram;
    IdleTimer timer;
    PlainSwitch xyswitch;
    XyRecorder rec{device, scale, diagram, timer, xyswitch, PlainNumbers};

    FullChart(int w, int h) : image(w, h, QImage::Format_RGB32), surface(image) {
        diagram.SetCanvas(&surface);
        XyRecorder::ApplyLayout(diagram);
        xyswitch.state = true;
        // The simulated sines, sampled every 100 ms ("Schnell") until the buffer is full.
        while (xyswitch.state) {
            clock.Advance(100);
            rec.xytimerTimer();
        }
    }
};

void BM_XyRepaintFullBuffer(benchmark::State& state) {
    FullChart chart(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (chart.rec.XyCount != XyRecorder::XyCountLimit - 1) state.SkipWithError("buffer not full");
    for (auto _ : state) {
        chart.diagram.Paint();
        benchmark::DoNotOptimize(chart.image.constBits());
    }
    state.counters["points"] = chart.rec.XyCount;
}
// The chart at the window's first size, and on a large window.
BENCHMARK(BM_XyRepaintFullBuffer)->Args({347, 295})->Args({1200, 800})->Unit(benchmark::kMillisecond);

void BM_XyTickWithCursor(benchmark::State& state) {
    FullChart chart(347, 295);
    chart.xyswitch.state = false; // the cursor only, as between recordings
    for (auto _ : state) {
        chart.clock.Advance(100);
        chart.rec.xytimerTimer();
    }
}
BENCHMARK(BM_XyTickWithCursor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Text needs a font database; no screen is needed.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
