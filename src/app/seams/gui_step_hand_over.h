#pragma once
#include <QObject>
#include <memory>

#include "program/step_hand_over.h"

namespace kelvara::gui {

// Hands each step to the GUI thread as a queued call and waits until it has run there:
// a blocking queued call that can be called off, so that the window can end the
// runner's thread while a step is on its way without waiting for the event loop.
class GuiStepHandOver final : public StepHandOver {
public:
    // Created on the GUI thread.
    GuiStepHandOver();
    ~GuiStepHandOver() override;

    bool HandOver(const std::function<void()>& step) override;
    void Cancel() override;

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
    std::unique_ptr<QObject> context; // lives in the GUI thread; its queued calls die with it
};

} // namespace kelvara::gui
