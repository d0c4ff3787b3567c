// How long one poll of the input/output page takes in simulation. The meter's own paint
// is meter_paint_bench.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "app/app_font.h"
#include "app/io_page.h"
#include "app/main_window.h"
#include "hardware/platform/clock.h"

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
