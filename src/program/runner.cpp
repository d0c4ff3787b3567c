#include "program/runner.h"

#include <functional>

#include "program/interpreter.h"
#include "program/line_list.h"
#include "program/output_lines.h"
#include "program/step_hand_over.h"

namespace kelvara {

Runner::Runner(OutputLines& m, LineList& l, RunDisplay& d, PopupMenu& p, Interpreter& i, StepHandOver& h)
    : memo(m), list(l), display(d), menu(p), interpreter(i), handOver(h), thread([this] { Execute(); }) {}

Runner::~Runner() { Shutdown(); }

void Runner::Shutdown() {
    {
        std::lock_guard lock(mutex);
        quit = true;
        suspended = true;
    }
    wake.notify_all();
    handOver.Cancel();
    if (thread.joinable()) thread.join();
}

void Runner::Suspend() {
    std::lock_guard lock(mutex);
    suspended = true;
}

void Runner::Resume() {
    {
        std::lock_guard lock(mutex);
        if (quit || !suspended) return;
        suspended = false;
        ++generation;
    }
    wake.notify_all();
}

bool Runner::Suspended() const {
    std::lock_guard lock(mutex);
    return suspended;
}

void Runner::Execute() {
    for (;;) {
        uint64_t handedGeneration = 0;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return quit || !suspended; });
            if (quit) return;
            handedGeneration = generation;
        }
        const std::function<void()> step = [this, handedGeneration] {
            {
                // Stop may have been clicked after this step was handed over.
                std::lock_guard lock(mutex);
                if (suspended || quit || generation != handedGeneration) return;
            }
            StepMethod();
        };
        if (!handOver.HandOver(step)) return;
        const int32_t delay = StepDelayMs.load(std::memory_order_relaxed);
        if (delay > 0) Pause(static_cast<uint32_t>(delay));
    }
}

void Runner::Pause(uint32_t ms) {
    // A busy wait, as DelayMs: steps follow at millisecond accuracy. Only leaving early
    // at shutdown is added, so that closing the window never waits for a pause.
    const uint32_t start = clock.NowMs();
    while (static_cast<uint32_t>(clock.NowMs() - start) < ms)
        if (quit.load(std::memory_order_relaxed)) return;
}

void Runner::StepMethod() {
    StepResult result = StepResult::Ended;
    try {
        result = interpreter.ExecuteStep(memo, list);
    } catch (...) {
        // Nothing in a step is meant to throw; should something still do so, the run
        // ends in order and the start button keeps working.
        result = StepResult::Ended;
    }
    ++stepsRun;
    if (result != StepResult::Continue) EndRun();
}

void Runner::EndRun() {
    interpreter.ResetRun(0);
    running = false;
    display.ShowRunning(false);
    menu.SetAutoPopup(true);
    Suspend();
}

void Runner::Start() {
    if (running) return;
    interpreter.ResetRun(0);
    menu.SetAutoPopup(false);
    running = true;
    display.ShowRunning(true);
    list.ClearSelection();
    if (list.Count() > 0) list.SetSelected(0, true);
    Resume();
}

void Runner::Stop() {
    if (!running) return;
    Suspend();
    menu.SetAutoPopup(true);
    running = false;
    display.ShowRunning(false);
}

void Runner::ButtonRUNClick() {
    if (running) Stop();
    else Start();
}

int32_t Runner::StepDelayForSlider(int value) {
    static constexpr int32_t kTable[] = {500, 100, 50, 20, 10, 0};
    if (value < 0) value = 0;
    if (value > 5) value = 5;
    return kTable[value];
}

void Runner::RxSlider1Change(int value) { StepDelayMs.store(StepDelayForSlider(value), std::memory_order_relaxed); }

void Runner::CheckBox2Click(bool checked) { interpreter.MarkLines = checked; }

} // namespace kelvara
