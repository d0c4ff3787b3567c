#pragma once
#include <vector>

#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/sweep.h"

namespace kelvara::test {

// What the window's timer and start switch do for a recorder, with a log of the switch.
struct SweepControls final : RecorderTimer, RecorderSwitch {
    Sweep* sweep = nullptr;
    bool running = false, on = false;
    int interval = 0;
    std::vector<bool> switched;
    void Enable() override { running = true; }
    void Disable() override { running = false; }
    bool Enabled() const override { return running; }
    void SetInterval(int ms) override { interval = ms; }
    bool StateOn() const override { return on; }
    void SetStateOn(bool state) override {
        if (state == on) return;
        on = state;
        switched.push_back(state);
        sweep->SwitchChanged();
    }
};

} // namespace kelvara::test
