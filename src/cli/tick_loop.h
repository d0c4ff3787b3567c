#pragma once
#include <cstdint>
#include <functional>

#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"

namespace kelvara {
class Clock;
}

namespace kelvara::cli {

// A recorder's timer on the command line: the loop below sleeps for its interval.
class TickTimer final : public RecorderTimer {
public:
    void Enable() override { enabled = true; }
    void Disable() override { enabled = false; }
    bool Enabled() const override { return enabled; }
    void SetInterval(int ms) override { interval = ms > 0 ? ms : 1; }
    int Interval() const { return interval; }

private:
    bool enabled = false;
    int interval = 100;
};

// A recorder's start switch without a window: a state that raises onChange when it changes.
class FlagSwitch final : public RecorderSwitch {
public:
    std::function<void(bool on)> onChange;
    bool StateOn() const override { return state; }
    void SetStateOn(bool on) override {
        if (on == state) return;
        state = on;
        if (onChange) onChange(on);
    }

private:
    bool state = false;
};

// Calls tick once per interval of the timer while it is enabled and done() is false.
// The ticks keep to the clock's schedule, so a slow tick shortens the next wait.
void RunTicks(Clock& clock, const TickTimer& timer, const std::function<void()>& tick,
              const std::function<bool()>& done);

} // namespace kelvara::cli
