// How long one poll of the input/output page takes in simulation, and one meter repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <cstdlib>

#include "app/analog_meter.h"
#include "app/app_font.h"
#include "app/io_page.h"
#include "app/main_window.h"
#include "hardware/platform/clock.h"
#include "paint/analog_meter.h"
#include "paint/recording_surface.h"
#include "widgets/qt_surface.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// A tick whose inputs change every time, so both meters repaint and the lamps follow.
void BM_IoPageTick(benchmark::State& state) {
    FakeClock clock(0);
    TForm1 form(clock, {});
    form.Timer1->stop();
    for (auto _ : state) {
        clock.Advance(97);
        form.ioPage()->Timer1Timer();
    }
}
BENCHMARK(BM_IoPageTick);

void BM_MeterPaintOnImage(benchmark::State& state) {
    TAnal meter;
    meter.SetBounds(197, 129);
    QImage image(197, 129, QImage::Format_RGB32);
    int v = 0;
    for (auto _ : state) {
        meter.SetValue(v = (v + 7) % 256);
        QtSurface surface(image);
        meter.Paint(surface);
    }
}
BENCHMARK(BM_MeterPaintOnImage);

void BM_MeterPaintArithmetic(benchmark::State& state) {
    TAnal meter;
    meter.SetBounds(197, 129);
    RecordingSurface surface(197, 129);
    for (auto _ : state) {
        surface.Clear();
        meter.Paint(surface);
        benchmark::DoNotOptimize(surface.calls.data());
    }
}
BENCHMARK(BM_MeterPaintArithmetic);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    SetApplicationFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
