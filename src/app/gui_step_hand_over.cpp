#include "app/gui_step_hand_over.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kelvara::gui {

namespace {

// How long the pacing thread watches for the step to finish before it sleeps. A step
// usually takes some ten microseconds; watching spares the GUI thread a wake-up call
// per step, and the pacing thread keeps a processor busy in its pauses anyway.
constexpr auto kWatch = std::chrono::microseconds(500);

} // namespace

struct GuiStepHandOver::Shared {
    std::mutex mutex;
    std::condition_variable finishedOne;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> sleeping{false};
    std::atomic<uint64_t> finished{0}; // number of the last step that ran
    uint64_t handed = 0;               // pacing thread only
};

GuiStepHandOver::GuiStepHandOver() : shared(std::make_shared<Shared>()), context(std::make_unique<QObject>()) {}

GuiStepHandOver::~GuiStepHandOver() { Cancel(); }

bool GuiStepHandOver::HandOver(const std::function<void()>& step) {
    Shared& s = *shared;
    if (s.cancelled) return false;
    const uint64_t number = ++s.handed;
    QMetaObject::invokeMethod(
        context.get(),
        [keep = shared, number, &step] {
            // Cancel runs on this thread too, so once this check passes the waiting
            // side is still waiting and step is alive.
            if (keep->cancelled) return;
            struct Finish {
                Shared& s;
                uint64_t number;
                ~Finish() {
                    s.finished.store(number);
                    if (s.sleeping.load()) {
                        std::lock_guard lock(s.mutex);
                        s.finishedOne.notify_one();
                    }
                }
            } finish{*keep, number};
            step();
        },
        Qt::QueuedConnection);

    const auto ran = [&] { return s.finished.load() >= number; };
    const auto watchUntil = std::chrono::steady_clock::now() + kWatch;
    while (std::chrono::steady_clock::now() < watchUntil) {
        if (ran()) return true;
        if (s.cancelled) return false;
    }
    std::unique_lock lock(s.mutex);
    s.sleeping = true;
    s.finishedOne.wait(lock, [&] { return ran() || s.cancelled; });
    s.sleeping = false;
    return ran();
}

void GuiStepHandOver::Cancel() {
    shared->cancelled = true;
    std::lock_guard lock(shared->mutex);
    shared->finishedOne.notify_all();
}

} // namespace kelvara::gui
