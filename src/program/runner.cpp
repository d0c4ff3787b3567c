/*
 * Drives a program run by calling StepMethod repeatedly, either in batches that a pacing thread
 * hands over or directly from RunHere on the caller's thread. Start resumes the pacing thread;
 * Execute then hands over RunBatch, pauses and repeats. A step result other than Continue leads
 * through EndRun back to the suspended state. The suspended flag and the generation number, both
 * guarded by the mutex, decide whether a batch handed over earlier may still run.
 */
#include "program/runner.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "program/interpreter.h"
#include "program/line_list.h"
#include "program/output_lines.h"
#include "program/step_hand_over.h"

namespace kelvara {

std::string NestingMessage(int lineIndex) {
    return "Programm abgebrochen: zu tief geschachtelt in Zeile " + std::to_string(lineIndex + 1);
}

// The thread member is declared last, so the other members are initialized before Execute can read
// them; suspended starts as true and holds the thread at its first wait.
Runner::Runner(OutputLines& m, LineList& l, RunDisplay& d, PopupMenu& p, Interpreter& i, StepHandOver& h)
    : memo(m), list(l), display(d), menu(p), interpreter(i), handOver(&h), thread([this] { Execute(); }) {}

Runner::Runner(OutputLines& m, LineList& l, RunDisplay& d, PopupMenu& p, Interpreter& i)
    : memo(m), list(l), display(d), menu(p), interpreter(i), handOver(nullptr) {}

Runner::~Runner() { Shutdown(); }

void Runner::Shutdown() {
    {
        std::lock_guard lock(mutex);
        quit = true;
        suspended = true;
    }
    wake.notify_all();
    // Cancel comes before join, because a pacing thread still held in HandOver could otherwise
    // wait for the very thread that is joining it.
    if (handOver) handOver->Cancel();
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
        // After a quick Stop and Start, an old batch would find suspended false again; the raised
        // number is what makes RunBatch drop it.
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
        const std::function<void()> steps = [this, handedGeneration] { RunBatch(handedGeneration); };
        if (!handOver->HandOver(steps)) return;
        const int32_t delay = StepDelayMs.load(std::memory_order_relaxed);
        if (delay > 0) Pause(static_cast<uint32_t>(delay), std::nullopt);
        else if (const uint32_t sleep = batchSleepMs.exchange(0); sleep > 0) Pause(sleep, std::nullopt);
    }
}

uint32_t Runner::SleepInWait() {
    // Slept to the millisecond, the next step finds the wait over, as a spinning one would;
    // short slices keep Stop and keys answered at once.
    constexpr uint32_t kSliceMs = 10;
    if (!running || StepDelayMs.load(std::memory_order_relaxed) != 0) return 0;
    // With 250 ms left this gives 10, with 4 ms left it gives 4.
    return std::min(interpreter.WaitLeftMs(), kSliceMs);
}

void Runner::RunBatch(uint64_t handedGeneration) {
    using Steady = std::chrono::steady_clock;
    const auto until = Steady::now() + std::chrono::milliseconds(BatchMs.load(std::memory_order_relaxed));
    do {
        {
            // Stop may have been clicked after these steps were handed over, or a step
            // of this batch ended the run.
            std::lock_guard lock(mutex);
            if (suspended || quit || generation != handedGeneration) return;
        }
        // The lock must be released by now: a step that ends the run reaches Suspend, which takes
        // the same mutex and would deadlock.
        StepMethod();
        if (const uint32_t sleep = SleepInWait(); sleep > 0) {
            batchSleepMs.store(sleep);
            return;
        }
    } while (StepDelayMs.load(std::memory_order_relaxed) == 0 && Steady::now() < until);
}

// Returns false only if end cuts the pause short: 500 ms with end 200 ms away waits 200 ms and
// gives false. Quitting returns true early.
bool Runner::Pause(uint32_t ms, std::optional<Deadline> end) {
    using Steady = std::chrono::steady_clock;
    const Deadline due = Steady::now() + std::chrono::milliseconds(ms);
    const Deadline until = end ? std::min(due, *end) : due;
    // Short sleeps, so that shutdown never waits for a long pause; the last moments are
    // watched, so that steps still follow at the millisecond.
    constexpr auto kSlice = std::chrono::milliseconds(20);
    for (Deadline now = Steady::now(); now < WakeBefore(until); now = Steady::now()) {
        if (quit.load(std::memory_order_relaxed)) return true;
        SleepUntil(std::min(now + kSlice, WakeBefore(until)));
    }
    WaitUntil(until);
    return until == due;
}

bool Runner::RunHere(const std::function<void()>& betweenSteps, std::optional<Deadline> end) {
    constexpr auto kCheckEvery = std::chrono::milliseconds(1);
    constexpr uint32_t kMostStepsUnread = 4096;
    auto nextCheck = RunHereNow() + kCheckEvery;
    uint32_t stepsPerRead = 1, unread = 0;
    while (running) {
        StepMethod();
        if (!running) break;
        const int32_t delay = StepDelayMs.load(std::memory_order_relaxed);
        if (delay > 0) {
            betweenSteps();
            if (!Pause(static_cast<uint32_t>(delay), end)) return false;
            continue;
        }
        if (const uint32_t sleep = SleepInWait(); sleep > 0) {
            betweenSteps();
            if (!Pause(sleep, end)) return false;
            // The time slept must not look like slow steps, so the measuring starts afresh.
            nextCheck = RunHereNow() + kCheckEvery;
            stepsPerRead = 1;
            unread = 0;
            continue;
        }
        if (++unread < stepsPerRead) continue;
        unread = 0;
        const auto now = RunHereNow();
        if (now < nextCheck) {
            // While reads come too early the interval doubles: reads after 1, 2, 4 and 8 further
            // steps cover 15 steps with four reads, up to 4096 steps per read.
            stepsPerRead = std::min(stepsPerRead * 2, kMostStepsUnread);
            continue;
        }
        // Steps that grew slower (a box on the line) must not keep the input waiting.
        if (now - nextCheck > kCheckEvery && stepsPerRead > 1) stepsPerRead /= 2;
        betweenSteps();
        if (end && now >= *end) return false;
        nextCheck = now + kCheckEvery;
    }
    return true;
}

void Runner::StepMethod() {
    StepResult result = StepResult::Ended;
    // Taken before the step, which may move CurrentLine, so that lastEndLine names the line that
    // ended the run.
    const int line = interpreter.CurrentLine;
    try {
        result = interpreter.ExecuteStep(memo, list);
    } catch (...) {
        // Nothing in a step is meant to throw; should something still do so, the run
        // ends in order and the start button keeps working.
        result = StepResult::Ended;
    }
    ++stepsRun;
    if (result != StepResult::Continue) {
        lastEnd = result;
        lastEndLine = line;
        EndRun();
    }
}

// Unlike Stop, this also resets the interpreter. Suspending makes the check in RunBatch refuse
// another step of the same batch.
void Runner::EndRun() {
    interpreter.ResetRun(0);
    running = false;
    display.ShowRunning(false);
    menu.SetAutoPopup(true);
    Suspend();
}

void Runner::Start() {
    if (running) return;
    // Continue stays in place if the user stops the run, which tells a stop from an end reached by
    // the program.
    lastEnd = StepResult::Continue;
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

// Positions outside 0 to 5 are clamped: -2 gives 500 ms like 0, and 9 gives 0, no pause, like 5.
int32_t Runner::StepDelayForSlider(int value) {
    static constexpr int32_t kTable[] = {500, 100, 50, 20, 10, 0};
    if (value < 0) value = 0;
    if (value > 5) value = 5;
    return kTable[value];
}

// A pause already under way keeps its length, since Pause fixes its due time once; the new delay
// counts from the next read.
void Runner::RxSlider1Change(int value) { StepDelayMs.store(StepDelayForSlider(value), std::memory_order_relaxed); }

void Runner::CheckBox2Click(bool checked) { interpreter.MarkLines = checked; }

} // namespace kelvara
