// # Bit chart repaint
// How long the bit recorder's chart takes to paint itself with a full sample buffer: a
// full painting at the window's first size (439 × 263 pixels), background, grid with
// labels and captions, then the eight traces of a full 1500-sample buffer (eight held
// levels per step plus an edge for every changed bit) redrawn from `OnPainted`, onto the
// retained image through `QtSurface` and onto the recording surface (mapping only).
// Goal: a repaint of the fullest buffer far below one frame.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "doubles/recording_surface.h"
#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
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
    BitRecorder* rec = nullptr;
    bool StateOn() const override { return state; }
    void SetStateOn(bool s) override {
        if (s == state) return;
        state = s;
        rec->ddswitchOff();
    }
};

// A recorder whose last sweep filled all 1500 slots with the simulated input byte.
struct FullRecorder {
    FakeClock clock{0};
    Device device{clock};
    TDiagram diagram;
    Timer timer;
    Switch sw;
    BitRecorder rec{device, clock, diagram, timer, sw};

    explicit FullRecorder(Surface& canvas) {
        sw.rec = &rec;
        diagram.SetCanvas(&canvas);
        BitRecorder::ApplyLayout(diagram);
        rec.timeddChange(11); // 20 minutes, 1500 samples
        sw.SetStateOn(true);
        while (timer.on) {
            clock.Advance(800);
            rec.ddtimerTimer();
        }
    }
};

void BM_BitRepaintFullBufferOnImage(benchmark::State& state) {
    QImage image(439, 263, QImage::Format_RGB32);
    gui::QtSurface surface(image);
    FullRecorder f(surface);
    if (f.rec.BitCount != 1500) state.SkipWithError("buffer not full");
    for (auto _ : state) {
        f.diagram.Paint();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BitRepaintFullBufferOnImage)->Unit(benchmark::kMillisecond);

void BM_BitRepaintFullBufferArithmetic(benchmark::State& state) {
    RecordingSurface surface(439, 263);
    FullRecorder f(surface);
    for (auto _ : state) {
        surface.Clear();
        f.diagram.Paint();
        benchmark::DoNotOptimize(surface.calls.data());
    }
}
BENCHMARK(BM_BitRepaintFullBufferArithmetic)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv); // fonts for the labels
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
