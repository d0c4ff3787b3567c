#pragma once
#include <functional>
#include <string>

#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"

namespace kelvara {

// A recorder's timer that only remembers what it was told.
struct StandInTimer final : RecorderTimer {
    bool enabled = false;
    int interval = 0;
    void Enable() override { enabled = true; }
    void Disable() override { enabled = false; }
    bool Enabled() const override { return enabled; }
    void SetInterval(int ms) override { interval = ms; }
};

// A start switch without a window; onChange stands for its click handler, and events
// keeps every change ("on off ...").
struct StandInSwitch final : RecorderSwitch {
    bool state = false;
    std::function<void()> onChange;
    std::string events;
    bool StateOn() const override { return state; }
    void SetStateOn(bool on) override {
        if (on == state) return;
        state = on;
        events += on ? "on " : "off ";
        if (onChange) onChange();
    }
};

} // namespace kelvara
