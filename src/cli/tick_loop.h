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

// Calls tick once per interval of the timer while it is enabled, done() is false and the
// user has not interrupted (Ctrl+C or SIGTERM end the loop, not the process, so that the
// lines written so far stay complete). A slow tick delays the next; ticks never come in bursts.
void RunTicks(Clock& clock, const TickTimer& timer, const std::function<void()>& tick,
              const std::function<bool()>& done);

// Waits until the user interrupts (Ctrl+C or SIGTERM); at once when that already happened.
void WaitForInterrupt();

} // namespace kelvara::cli
