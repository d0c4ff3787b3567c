#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/clock.h"
#include "program/interpreter.h"

namespace kelvara {

class LineList;
class OutputLines;
class StepHandOver;

// Shows the user whether a program runs, as the start button of the RUN tab does.
class RunDisplay {
public:
    virtual ~RunDisplay() = default;
    virtual void ShowRunning(bool running) = 0;
};

// The program list's right-click menu, which must not open during a run.
class PopupMenu {
public:
    virtual ~PopupMenu() = default;
    virtual void SetAutoPopup(bool on) = 0;
};

// What the user is told of a run that ended on a line nested deeper than the
// interpreter's stacks hold: "Programm abgebrochen: zu tief geschachtelt in Zeile N",
// N counted from 1 as the list shows the lines (UTF-8).
std::string NestingMessage(int lineIndex);

// Paces a program run: a thread of its own hands the interpreter's steps to the main
// thread and pauses StepDelayMs between them. Everything but the pacing (the steps, the
// controls, suspend and resume) happens on the main thread. Without a pause, one
// hand-over runs steps for up to BatchMs, so the hand-over costs little per step and the
// main thread's events still come in between. A host without an event loop of its own
// makes the runner without a hand-over and runs the program with RunHere instead.
class Runner {
public:
    // Created suspended; the thread runs until the runner is destroyed.
    Runner(OutputLines& memo, LineList& list, RunDisplay& display, PopupMenu& menu, Interpreter& interpreter,
           StepHandOver& handOver);
    // No thread: Start only sets the run going, RunHere runs it.
    Runner(OutputLines& memo, LineList& list, RunDisplay& display, PopupMenu& menu, Interpreter& interpreter);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Main thread. A step already handed over when the runner is suspended does not run.
    void Suspend();
    void Resume();
    bool Suspended() const;
    // Ends the thread for good: no step runs afterwards. Called before the controls go.
    void Shutdown();

    // Main thread: one step, and the end of the run when it reports the end.
    void StepMethod();

    // Main thread. Start runs the program from its first line; Stop leaves the
    // interpreter's state as it is, for the next Start to reset. Both do nothing when
    // the run is already in that state.
    void Start();
    void Stop();
    // From Start until Stop or the program's end. The pacing thread may still be
    // suspended meanwhile (at shutdown).
    bool IsRunning() const { return running; }

    // The RUN tab's handlers.
    void ButtonRUNClick();
    void RxSlider1Change(int value);
    void CheckBox2Click(bool checked);

    static int32_t StepDelayForSlider(int value);

    // Runs the started program on the calling thread, pausing as the pacing thread does,
    // until it ends, is stopped, or the clock reaches end (then false: the run is left
    // as it is). betweenSteps gets the host's input in: after every step that is
    // followed by a pause, otherwise about every millisecond.
    bool RunHere(const std::function<void()>& betweenSteps, std::optional<Deadline> end);
    // The clock RunHere reads between steps without a pause. Reading it costs as much as
    // a quick step, so it is read only every so many steps, as many as fit in the
    // millisecond between two looks at the host's input.
    std::function<Deadline()> RunHereNow = [] { return std::chrono::steady_clock::now(); };

    // The pause after each step in ms; written by the main thread, read by the pacer.
    std::atomic<int32_t> StepDelayMs{500};
    // How long one hand-over may run steps when there is no pause; 0: one step each.
    std::atomic<int32_t> BatchMs{2};

    // Why the last run ended by itself (Continue: it has not, or was stopped), and the
    // index of the line its last step ran.
    StepResult LastEnd() const { return lastEnd; }
    int LastEndLine() const { return lastEndLine; }

    // Steps that ran since creation.
    uint64_t StepsRun() const { return stepsRun; }

private:
    void Execute();
    void RunBatch(uint64_t handedGeneration);
    bool Pause(uint32_t ms, std::optional<Deadline> end);
    // Without a step pause: how long to sleep before the next step, during a "Warte".
    uint32_t SleepInWait();
    void EndRun();

    OutputLines& memo;
    LineList& list;
    RunDisplay& display;
    PopupMenu& menu;
    Interpreter& interpreter;
    StepHandOver* handOver; // none for RunHere
    bool running = false; // main thread only

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool suspended = true;
    std::atomic<bool> quit{false};
    uint64_t generation = 0; // counts resumptions; a step of an older one is dropped
    std::atomic<uint32_t> batchSleepMs{0}; // set by a batch for the pacing thread
    uint64_t stepsRun = 0;
    StepResult lastEnd = StepResult::Continue;
    int lastEndLine = 0;
    std::thread thread;
};

} // namespace kelvara
