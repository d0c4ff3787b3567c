#pragma once
#include <atomic>

#include "program/step_hand_over.h"

namespace kelvara::gui {

class Station;

// Hands steps on only while no hardware search holds the device: a step waits for the
// search to end, and a starting search waits for the step on its way.
class DeviceUseHandOver final : public StepHandOver {
public:
    DeviceUseHandOver(Station& station, StepHandOver& inner);

    bool HandOver(const std::function<void()>& step) override;
    void Cancel() override;

private:
    Station& station;
    StepHandOver& inner;
    std::atomic<bool> cancelled{false};
};

} // namespace kelvara::gui
