// # Needle meter paint
// One full painting of a `TAnal` needle meter at the size of the input/output page's
// meters (197 × 129 pixels): dial, six labelled major and five minor ticks, needle, band
// and number, with a new value each time. Onto a retained image through `QtSurface`;
// onto the recording surface (the geometry alone); and through the widget host as the
// page does it on every changed reading: the setter paints the image, then the widget
// presents it (a shown widget, offscreen platform, `repaint()`). The page's whole tick,
// with both meters, is `io_tick_bench`.
// Goal: far below the poll interval of 10 ms, since up to two meters repaint every tick.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include "app/charts/analog_meter.h"
#include "paint/analog_meter.h"
#include "doubles/recording_surface.h"
#include "widgets/qt_surface.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

constexpr int kWidth = 197, kHeight = 129;

void BM_MeterPaintOnImage(benchmark::State& state) {
    TAnal meter;
    meter.SetBounds(kWidth, kHeight);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    int v = 0;
    for (auto _ : state) {
        meter.SetValue(v = (v + 7) % 256);
        QtSurface surface(image);
        meter.Paint(surface);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MeterPaintOnImage)->Unit(benchmark::kMicrosecond);

void BM_MeterPaintArithmetic(benchmark::State& state) {
    TAnal meter;
    meter.SetBounds(kWidth, kHeight);
    RecordingSurface surface(kWidth, kHeight);
    int v = 0;
    for (auto _ : state) {
        meter.SetValue(v = (v + 7) % 256);
        surface.Clear();
        meter.Paint(surface);
        benchmark::DoNotOptimize(surface.calls.data());
    }
}
BENCHMARK(BM_MeterPaintArithmetic)->Unit(benchmark::kMicrosecond);

void BM_MeterHostValueShown(benchmark::State& state) {
    AnalogMeter meter;
    meter.resize(kWidth, kHeight);
    meter.show();
    QApplication::processEvents();
    int v = 0;
    for (auto _ : state) {
        meter.Anal().SetValue(v = (v + 7) % 256);
        meter.repaint();
    }
}
BENCHMARK(BM_MeterHostValueShown)->Unit(benchmark::kMicrosecond);

} // namespace
