/*
 * Passes one step at a time from a waiting thread to the main thread, with a single mutex and
 * condition variable serving both directions.
 */
#include "program/step_hand_over.h"

#include <chrono>

namespace kelvara {

bool StepQueue::HandOver(const std::function<void()>& step) {
    std::unique_lock lock(mutex);
    if (cancelled) return false;
    pending = &step;
    done = false;
    changed.notify_all();
    // Waiting releases the mutex, which lets RunPending take the step and report it done.
    changed.wait(lock, [this] { return done || cancelled; });
    pending = nullptr;
    return done;
}

void StepQueue::Cancel() {
    std::lock_guard lock(mutex);
    cancelled = true;
    changed.notify_all();
}

bool StepQueue::RunPending(int timeoutMs) {
    std::unique_lock lock(mutex);
    // The test for done keeps a finished step from running again before the handing thread has
    // cleared pending.
    if (!changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return (pending && !done) || cancelled; }) ||
        cancelled)
        return false;
    const std::function<void()>* step = pending;
    lock.unlock();
    // The handing thread waits meanwhile, so the step is safe to use unlocked.
    (*step)();
    lock.lock();
    done = true;
    changed.notify_all();
    return true;
}

} // namespace kelvara
