// # Input/output page poll
// How long one poll of the input/output page takes in simulation: one tick of `Timer1`
// with inputs that change on every tick, so both needle meters repaint and the lamps and
// counter follow (outputs mirrored, three reads, lamps, counter, two meter repaints). The
// meter's own paint is `meter_paint_bench`.
// Goal: far below the 10 ms interval, so that the poll rate is bounded by the box's
// replies, not by the page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "app/pages/io_page.h"
#include "app/window/main_window.h"
#include "doubles/fake_clock.h"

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
