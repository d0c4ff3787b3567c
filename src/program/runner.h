#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "common/clock.h"

namespace kelvara {

class Interpreter;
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

// Paces a program run: a thread of its own hands one interpreter step after the other
// to the main thread and pauses StepDelayMs between them. Everything but the pacing
// (the step, the controls, suspend and resume) happens on the main thread.
class Runner {
public:
    // Created suspended; the thread runs until the runner is destroyed.
    Runner(OutputLines& memo, LineList& list, RunDisplay& display, PopupMenu& menu, Interpreter& interpreter,
           StepHandOver& handOver);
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

    // The pause after each step in ms; written by the main thread, read by the pacer.
    std::atomic<int32_t> StepDelayMs{500};

    // Steps that ran since creation.
    uint64_t StepsRun() const { return stepsRun; }

private:
    void Execute();
    void Pause(uint32_t ms);
    void EndRun();

    OutputLines& memo;
    LineList& list;
    RunDisplay& display;
    PopupMenu& menu;
    Interpreter& interpreter;
    StepHandOver& handOver;
    SteadyClock clock; // the pacing thread's own: the host's clock may not be shared
    bool running = false; // main thread only

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool suspended = true;
    std::atomic<bool> quit{false};
    uint64_t generation = 0; // counts resumptions; a step of an older one is dropped
    uint64_t stepsRun = 0;
    std::thread thread;
};

} // namespace kelvara
