// # Program run at "Turbo" 5
// Pace of a program run at "Turbo" 5, where nothing but the work of the steps and their
// way to the thread that runs them sets the pace. The program "PROGRAMM / Wiederhole /
// Zahl + 1 / Bis Durchläufe = 100000 / ENDE." (200 002 steps) runs in the whole window
// (offscreen platform, the page "Programm" shown with `ListBox1` on screen marking each
// line or not, the input/output page's 10 ms poll running) and on the command line's path (`kelvara-cli run`: the steps on
// the calling thread, keys looked at every millisecond). The floor is the bare
// interpreter: the same program's steps called one after the other on a plain line
// list, with nothing around them; it is measured in each repetition right before the
// path, and `ratio` is the path's steps per second over the floor's. `rss_growth_kb` is
// the growth of the resident memory over the run (the allocator's warm-up: it does not
// rise with the length of the run). Each row runs five times; the aggregates give min,
// median and max.
//
// Goal: the command line at least 0.5 × the bare interpreter, the window at least 0.3 ×,
// marked or not (`goal_met` is 1 where a repetition meets it).
#include <benchmark/benchmark.h>

#include "simulated_run.h"
#include "spread.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QCheckBox>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/window/main_window.h"
#include "app/window/window_page.h"
#include "app/pages/program_page.h"
#include "app/pages/run_tab.h"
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

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor: the program's steps one after the other, in steps per second.
double BareInterpreterStepsPerSecond(int passes) {
    bench::SimulatedRun r(LoopProgram(passes));
    r.interpreter.MarkLines = false;
    r.interpreter.ResetRun(0);
    uint64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    StepResult result = StepResult::Continue;
    while (result == StepResult::Continue) {
        result = r.interpreter.ExecuteStep(r.output, r.list);
        ++steps;
    }
    return static_cast<double>(steps) / SecondsSince(start);
}

// Sets the counters of one repetition of a path against the floor.
void Report(benchmark::State& state, double stepsPerSecond, double floor, double goal, long growthKb) {
    state.counters["steps_per_s"] = stepsPerSecond;
    state.counters["bare_steps_per_s"] = floor;
    state.counters["ratio"] = stepsPerSecond / floor;
    state.counters["goal"] = goal;
    state.counters["goal_met"] = stepsPerSecond / floor >= goal ? 1 : 0;
    state.counters["rss_growth_kb"] = static_cast<double>(growthKb);
}

// The whole window: ListBox1, Memo1, the input/output page's 10 ms poll, the RUN tab.
// Arguments: loop passes of the program; whether "&Markiert" is on.
void WindowStepsAtTurbo5(benchmark::State& state) {
    const int passes = static_cast<int>(state.range(0));
    const bool marked = state.range(1) != 0;
    SteadyClock clock;
    gui::TForm1 form(clock, {});
    form.show();
    // The list on screen, as the user watches it run.
    form.SetActivePage(gui::WindowPage::Program);
    QCoreApplication::processEvents();
    QListWidget* list = form.programPage()->ListBox1;
    list->clear();
    for (const auto& line : LoopProgram(passes)) list->addItem(QString::fromLatin1(line.c_str()));
    gui::RunTab* run = form.runTab();
    run->RxSlider1->setValue(5);
    if (!marked) run->CheckBox2->click(); // "&Markiert" off
    Runner* runner = run->runner();
    for (auto _ : state) {
        const double floor = BareInterpreterStepsPerSecond(passes);
        const uint64_t before = runner->StepsRun();
        const long rssBefore = ResidentKb();
        const auto start = std::chrono::steady_clock::now();
        run->ButtonRUN->click();
        while (!runner->Suspended()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = SecondsSince(start);
        Report(state, static_cast<double>(runner->StepsRun() - before) / seconds, floor, 0.3,
               ResidentKb() - rssBefore);
    }
}
BENCHMARK(WindowStepsAtTurbo5)
    ->ArgNames({"passes", "marked"})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(kelvara::bench::FiveTimes);

// The command line's path: the runner without a hand-over, run on this thread.
void CommandLineStepsAtTurbo5(benchmark::State& state) {
    const int passes = static_cast<int>(state.range(0));
    bench::SimulatedRun r(LoopProgram(passes));
    r.interpreter.MarkLines = false; // as kelvara-cli run, which shows no list
    Runner runner(r.output, r.list, r.display, r.menu, r.interpreter);
    runner.RxSlider1Change(5);
    for (auto _ : state) {
        const double floor = BareInterpreterStepsPerSecond(passes);
        const uint64_t before = runner.StepsRun();
        const long rssBefore = ResidentKb();
        const auto start = std::chrono::steady_clock::now();
        runner.Start();
        runner.RunHere([] {}, std::nullopt);
        const double seconds = SecondsSince(start);
        Report(state, static_cast<double>(runner.StepsRun() - before) / seconds, floor, 0.5, ResidentKb() - rssBefore);
    }
}
BENCHMARK(CommandLineStepsAtTurbo5)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(kelvara::bench::FiveTimes);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
