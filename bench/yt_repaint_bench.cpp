// # Y-t chart repaint
// How long the Y-t chart takes to paint itself with a full sample buffer, and one tick:
// a full painting at the window's first size (439 × 263 pixels), background, grid with
// labels and captions, then both curves of a full 1500-sample buffer (2 × 1499 segments)
// redrawn from `OnPainted`, onto the retained image through `QtSurface` and onto the
// recording surface (mapping and labels only); and one sampling tick of a running sweep
// (four readings of the simulation, two segments, drawn on the image).
// The same painting with the chart tools in use: both cursors with their readout
// (nearest samples and the statistics of every sample between them) and five earlier
// full sweeps drawn dimmed under the current one.
// Goal: a repaint of the fullest buffer far below one frame; a tick far below the
// shortest sampling interval of 20 ms; with the chart tools, under 3 × the plain repaint.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "doubles/recording_surface.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/voltage_scale.h"
#include "recorders/yt_recorder.h"
#include "widgets/qt_surface.h"

using namespace kelvara;

namespace {

struct Timer final : RecorderTimer {
    bool on = false;
    void Enable() override { on = true; }
    void Disable() override { on = false; }
    bool Enabled() const override { return on; }
    void SetInterval(int) override {}
};

struct Switch final : RecorderSwitch {
    bool state = false;
    YtRecorder* rec = nullptr;
    bool StateOn() const override { return state; }
    void SetStateOn(bool s) override {
        if (s == state) return;
        state = s;
        rec->ytswitchOff();
    }
};

// A recorder whose last sweep filled all 1500 slots with both simulated curves.
struct FullRecorder {
    FakeClock clock{0};
    Device device{clock};
    VoltageScale scale;
    TDiagram diagram;
    Timer timer;
    Switch sw;
    YtRecorder rec{device, clock, scale, diagram, timer, sw};

    explicit FullRecorder(Surface& canvas) {
        sw.rec = &rec;
        diagram.SetCanvas(&canvas);
        YtRecorder::ApplyLayout(diagram);
        rec.TimeytChange(11); // 20 minutes, 1500 samples
        sw.SetStateOn(true);
        while (timer.on) {
            clock.Advance(800);
            rec.yttimerTimer();
        }
    }
};

void BM_YtRepaintFullBufferOnImage(benchmark::State& state) {
    QImage image(439, 263, QImage::Format_RGB32); // the chart of the window's first size
    gui::QtSurface surface(image);
    FullRecorder f(surface);
    if (f.rec.YtCount != 1500) state.SkipWithError("buffer not full");
    for (auto _ : state) {
        f.diagram.Paint();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_YtRepaintFullBufferOnImage)->Unit(benchmark::kMillisecond);

void BM_YtRepaintFullBufferArithmetic(benchmark::State& state) {
    RecordingSurface surface(439, 263);
    FullRecorder f(surface);
    for (auto _ : state) {
        surface.Clear();
        f.diagram.Paint();
        benchmark::DoNotOptimize(surface.calls.data());
    }
}
BENCHMARK(BM_YtRepaintFullBufferArithmetic)->Unit(benchmark::kMillisecond);

void BM_YtRepaintFullBufferWithToolsOnImage(benchmark::State& state) {
    QImage image(439, 263, QImage::Format_RGB32);
    gui::QtSurface surface(image);
    FullRecorder f(surface);
    for (int i = 0; i < 5; ++i) f.rec.KeepReference();
    f.rec.ToggleCursors();
    if (f.rec.Refs.All().size() != 5 || f.rec.CursorReadout(PlainNumbers).size() != 6)
        state.SkipWithError("tools not in use");
    for (auto _ : state) {
        f.diagram.Paint();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_YtRepaintFullBufferWithToolsOnImage)->Unit(benchmark::kMillisecond);

void BM_YtTickOnImage(benchmark::State& state) {
    QImage image(439, 263, QImage::Format_RGB32);
    gui::QtSurface surface(image);
    FullRecorder f(surface);
    f.rec.TimeytChange(22);
    for (auto _ : state) {
        // A fresh sweep whenever one fills, so that every tick samples and draws.
        if (!f.timer.on) f.sw.SetStateOn(true);
        f.clock.Advance(1);
        f.rec.yttimerTimer();
    }
}
BENCHMARK(BM_YtTickOnImage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv); // fonts for the labels
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
