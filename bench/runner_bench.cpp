// # Program run at "Turbo" 5
// Pace of a program run at "Turbo" 5, where only the hand-over of each step to the main
// thread sets the pace, next to the cost of a bare blocking queued call. The program
// "PROGRAMM / Wiederhole / Zahl + 1 / Bis Durchläufe = 100000 / ENDE." (200 002 steps)
// runs in the whole window (offscreen platform, `ListBox1` marking each line, the
// input/output page's 10 ms poll running) and on the command line's path, next to one
// bare `Qt::BlockingQueuedConnection` round trip from a worker thread to an idle GUI
// thread. `rss_growth_kb` is the growth of the resident memory over the run.
//
// The window runs faster than the bare round trip: the runner thread watches for the end
// of the step for up to 0.5 ms before it sleeps, so the GUI thread does not have to wake
// it, and the runner thread keeps a processor busy in its pauses anyway. A plain blocking
// queued call in its place gave 38 000 to 40 000 steps per second with marking on (about
// 75 % of the bare rate). The memory growth does not rise with the length of the run
// (0.7 MB for 100 000 passes, 0.6 MB for 400 000 in a separate measurement): it is the
// allocator's warm-up, not a leak. `kelvara-cli run` on the same program keeps a
// resident size of about 3.4 MB from start to end (`/usr/bin/time -f %M`).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QCheckBox>
#include <atomic>
#include <cstdio>
#include <thread>

#include "app/main_window.h"
#include "app/program_page.h"
#include "app/run_tab.h"
#include "hardware/device.h"
#include "program/interpreter.h"
#include "program/key_state.h"
#include "program/line_list.h"
#include "program/output_lines.h"
#include "program/runner.h"
#include "program/step_hand_over.h"

namespace {

using namespace kelvara;

long ResidentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

std::vector<std::string> LoopProgram(int passes) {
    return {"PROGRAMM", " Wiederhole", " \tZahl + 1", " Bis Durchl\xE4ufe = " + std::to_string(passes), "ENDE."};
}

void BareBlockingQueuedRoundTrip(benchmark::State& state) {
    constexpr int kCalls = 5000;
    QObject target;
    for (auto _ : state) {
        std::atomic<bool> finished{false};
        std::thread worker([&] {
            for (int i = 0; i < kCalls; ++i)
                QMetaObject::invokeMethod(&target, [] {}, Qt::BlockingQueuedConnection);
            finished = true;
            QMetaObject::invokeMethod(&target, [] {}, Qt::QueuedConnection); // wakes the loop
        });
        while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BareBlockingQueuedRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole window: ListBox1, Memo1, the input/output page's 10 ms poll, the RUN tab.
// Arguments: loop passes of the program; whether "&Markiert" is on.
void WindowStepsAtTurbo5(benchmark::State& state) {
    const int passes = static_cast<int>(state.range(0));
    SteadyClock clock;
    gui::TForm1 form(clock, {});
    form.show();
    QListWidget* list = form.programPage()->ListBox1;
    list->clear();
    for (const auto& line : LoopProgram(passes)) list->addItem(QString::fromLatin1(line.c_str()));
    gui::RunTab* run = form.runTab();
    run->RxSlider1->setValue(5);
    if (state.range(1) == 0) run->CheckBox2->click(); // "&Markiert" off
    Runner* runner = run->runner();
    uint64_t steps = 0;
    long growth = 0;
    for (auto _ : state) {
        const uint64_t before = runner->StepsRun();
        const long rssBefore = ResidentKb();
        run->ButtonRUN->click();
        while (!runner->Suspended()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        steps += runner->StepsRun() - before;
        growth = std::max(growth, ResidentKb() - rssBefore);
    }
    state.SetItemsProcessed(static_cast<int64_t>(steps));
    state.counters["rss_growth_kb"] = static_cast<double>(growth);
}
BENCHMARK(WindowStepsAtTurbo5)
    ->ArgNames({"passes", "marked"})
    ->Args({100000, 1})
    ->Args({100000, 0})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The command line's path: a condition-variable hand-over to a main thread that waits.
void CommandLineStepsAtTurbo5(benchmark::State& state) {
    const int passes = static_cast<int>(state.range(0));
    SteadyClock clock;
    Device device(clock);
    TableKeyState keys;
    Interpreter interpreter(device, clock, keys, PlainNumbers);
    VectorLineList list(LoopProgram(passes));
    VectorOutputLines output;
    struct : RunDisplay {
        void ShowRunning(bool) override {}
    } display;
    struct : PopupMenu {
        void SetAutoPopup(bool) override {}
    } menu;
    StepQueue queue;
    Runner runner(output, list, display, menu, interpreter, queue);
    runner.RxSlider1Change(5);
    uint64_t steps = 0;
    long growth = 0;
    for (auto _ : state) {
        const uint64_t before = runner.StepsRun();
        const long rssBefore = ResidentKb();
        runner.Start();
        while (runner.IsRunning()) queue.RunPending(10);
        steps += runner.StepsRun() - before;
        growth = std::max(growth, ResidentKb() - rssBefore);
    }
    state.SetItemsProcessed(static_cast<int64_t>(steps));
    state.counters["rss_growth_kb"] = static_cast<double>(growth);
}
BENCHMARK(CommandLineStepsAtTurbo5)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
