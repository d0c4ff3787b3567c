#include "recorders/sweep.h"

#include "common/clock.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/text_copy.h"
#include "recorders/time_base.h"

namespace kelvara {

Sweep::Sweep(Clock& clk, TDiagram& d, RecorderTimer& t, RecorderSwitch& sw, int slots)
    : diagram(d), timer(t), clock(clk), startSwitch(sw), bufferSlots(slots) {}

int32_t Sweep::SweepClock(bool query) {
    if (!query) {
        sweepStart = clock.NowMs();
        return 0;
    }
    return static_cast<int32_t>(clock.NowMs() - sweepStart);
}

void Sweep::SetChoicesEnabled(bool enabled) {
    ChoicesEnabled = enabled;
    if (OnChoicesEnabled) OnChoicesEnabled(enabled);
}

void Sweep::SwitchChanged() {
    if (startSwitch.StateOn()) {
        const TimeBase* row = TimeBaseRow(TimeBaseEntry);
        if (!row) row = TimeBaseRow(3);
        Count = 0;
        Capacity = row->Capacity;
        DurationMs = row->DurationMs;
        IntervalMs = DurationMs / Capacity;
        diagram.Invalidate();
        timer.SetInterval(IntervalMs);
        SetChoicesEnabled(false);
        timer.Enable();
    } else {
        timer.Disable();
        SetChoicesEnabled(true);
    }
}

void Sweep::Tick() {
    const int n = Count;
    if (!ReadInputs()) {
        if (NoHardClick) NoHardClick();
        return;
    }
    if (n == 0) SweepClock(false);
    const int32_t t = SweepClock(true);
    if (n < bufferSlots) Store(n, t);
    if (n > 0) DrawNewest(n - 1, t);
    if (n < Capacity && SweepClock(true) < DurationMs) {
        Count = n + 1;
        if (OnSampleKept) OnSampleKept(n);
        return;
    }
    // This tick's sample was drawn but is not kept.
    EndSweep();
}

void Sweep::EndSweep() {
    if (OnSweepEnded) OnSweepEnded();
    timer.Disable();
    startSwitch.SetStateOn(false);
    SetChoicesEnabled(true);
    if (Dauer) {
        // The switch is off already; the direct call stops once more before the switch
        // starts the next sweep with the time base chosen now.
        startSwitch.SetStateOn(false);
        SwitchChanged();
        startSwitch.SetStateOn(true);
    }
}

void Sweep::TimeBaseChange(int entry) {
    const TimeBase* row = TimeBaseRow(entry);
    if (!row) return;
    TimeBaseEntry = entry;
    diagram.SetXmax(row->XmaxSeconds());
    diagram.SetXdiv(row->GridStep);
}

std::vector<std::string> Sweep::TextLines() const {
    return KeptLines(Count, [this](int i) { return TextLine(i); });
}

} // namespace kelvara
