#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>

namespace kelvara {

// How the pacing thread gets a program step run on the thread that owns the window and
// the box: HandOver returns once the step has run there. After Cancel every HandOver,
// also one already waiting, returns false at once and its step never runs.
class StepHandOver {
public:
    virtual ~StepHandOver() = default;
    virtual bool HandOver(const std::function<void()>& step) = 0;
    virtual void Cancel() = 0;
};

// A hand-over for a host whose main thread runs its own loop without Qt's: the main
// thread calls RunPending to run the step that waits, if any.
class StepQueue final : public StepHandOver {
public:
    bool HandOver(const std::function<void()>& step) override;
    void Cancel() override;
    // Main thread: waits up to timeoutMs for a handed-over step and runs it.
    // Returns whether a step ran.
    bool RunPending(int timeoutMs);

private:
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()>* pending = nullptr;
    bool done = false;
    bool cancelled = false;
};

} // namespace kelvara
