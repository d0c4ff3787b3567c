#include "app/gui_step_hand_over.h"

#include <condition_variable>
#include <mutex>

namespace kelvara::gui {

struct GuiStepHandOver::Shared {
    std::mutex mutex;
    std::condition_variable done;
    bool cancelled = false;
};

GuiStepHandOver::GuiStepHandOver() : shared(std::make_shared<Shared>()), context(std::make_unique<QObject>()) {}

GuiStepHandOver::~GuiStepHandOver() { Cancel(); }

bool GuiStepHandOver::HandOver(const std::function<void()>& step) {
    const std::shared_ptr<Shared> s = shared;
    auto ran = std::make_shared<bool>(false);
    {
        std::lock_guard lock(s->mutex);
        if (s->cancelled) return false;
    }
    QMetaObject::invokeMethod(
        context.get(),
        [s, ran, &step] {
            {
                // Cancel runs on this thread too, so once this check passes the waiting
                // side is still waiting and step is alive.
                std::lock_guard lock(s->mutex);
                if (s->cancelled) return;
            }
            struct Finish {
                Shared& s;
                bool& ran;
                ~Finish() {
                    {
                        std::lock_guard lock(s.mutex);
                        ran = true;
                    }
                    s.done.notify_all();
                }
            } finish{*s, *ran};
            step();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(s->mutex);
    s->done.wait(lock, [&] { return *ran || s->cancelled; });
    return *ran;
}

void GuiStepHandOver::Cancel() {
    {
        std::lock_guard lock(shared->mutex);
        shared->cancelled = true;
    }
    shared->done.notify_all();
}

} // namespace kelvara::gui
