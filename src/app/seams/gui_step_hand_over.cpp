#include "app/seams/gui_step_hand_over.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kelvara::gui {

struct GuiStepHandOver::Shared {
    std::mutex mutex;
    std::condition_variable finishedOne;
    std::atomic<bool> cancelled{false};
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
                    std::lock_guard lock(s.mutex);
                    s.finished.store(number);
                    s.finishedOne.notify_one();
                }
            } finish{*keep, number};
            step();
        },
        Qt::QueuedConnection);

    // At "Turbo" 5 one hand-over runs steps for some milliseconds, so sleeping here
    // costs little; watching for the end would keep a processor busy meanwhile.
    const auto ran = [&] { return s.finished.load() >= number; };
    std::unique_lock lock(s.mutex);
    s.finishedOne.wait(lock, [&] { return ran() || s.cancelled; });
    return ran();
}

void GuiStepHandOver::Cancel() {
    shared->cancelled = true;
    std::lock_guard lock(shared->mutex);
    shared->finishedOne.notify_all();
}

} // namespace kelvara::gui
