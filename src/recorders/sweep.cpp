/*
 * Drives a timed recording from the start switch to its end. SwitchChanged copies the chosen time
 * base into the sweep and enables the timer; Tick then reads the inputs, stores and draws the
 * reading, and either counts it or calls EndSweep. With a trigger set, ticks go to ArmedTick until
 * BeginAtTrigger turns the ring's contents into the start of the sweep. Reading, storing and
 * drawing are left to the derived recorder, while Count and the sweep's clock tie the steps
 * together.
 */
#include "recorders/sweep.h"

#include "common/clock.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/text_copy.h"
#include "recorders/time_base.h"
#include "recorders/voltage_scale.h"

namespace kelvara {

Sweep::Sweep(Clock& clk, TDiagram& d, RecorderTimer& t, RecorderSwitch& sw, int slots)
    : View(d, ChartView::Axes::Time), diagram(d), timer(t), clock(clk), startSwitch(sw), bufferSlots(slots) {}

void Sweep::ToggleCursors() {
    Cursors.Toggle(diagram.FrameXmin, diagram.FrameXmax);
    diagram.Invalidate();
}

void Sweep::StepCursor(int samples) {
    int32_t interval = IntervalMs;
    // Before the first sweep IntervalMs is still 0, so the step comes from the chosen time base,
    // or is 1 ms when that entry has no row.
    if (interval <= 0) {
        const TimeBase* row = TimeBaseRow(TimeBaseEntry);
        interval = row ? row->IntervalMs() : 1;
    }
    Cursors.Step(samples * interval / 1000.0);
    diagram.Invalidate();
}

bool Sweep::Running() const { return armed || timer.Enabled(); }

void Sweep::MarkBoxLost() {
    // The first loss stands; later calls change nothing. While armed there is no counted sample
    // the loss could be tied to. With Count 0 the clock has not been started for this sweep, so
    // the time is given as 0.
    if (armed || !timer.Enabled() || Lost.sample >= 0) return;
    Lost = {Count, Count > 0 ? SweepClock(true) : 0};
    diagram.Invalidate();
}

void Sweep::PaintTools() {
    std::vector<std::string> readout;
    std::vector<int> cursorX;
    if (Lost.sample >= 0) DrawTimeMark(diagram, Lost.timeMs / 1000.0, diagram.ColorText());
    if (Cursors.Shown()) {
        cursorX = {diagram.DataToPixelX(Cursors.At(0)), diagram.DataToPixelX(Cursors.At(1))};
        readout = CursorReadout(ReadoutNumbers);
        if (MoreReadout)
            for (std::string& l : MoreReadout()) readout.push_back(std::move(l));
    }
    if (Lost.sample >= 0) readout.push_back(LossNote(ReadoutNumbers));
    if (!readout.empty())
        DrawReadout(
            diagram, readout, Readout, [this](const std::function<void(double, double)>& f) { ForEachShownPoint(f); },
            cursorX);
    // Over the readout: it never hides a cursor.
    if (Cursors.Shown()) DrawTimeCursors(diagram, Cursors, diagram.ColorText());
    if (armed) DrawPlotStatus(diagram, "Warte auf Ausl\xF6sung");
}

std::string Sweep::LossNote(NumberFormat format) const {
    if (Lost.sample < 0) return {};
    return "Box verloren bei " + FormatFixed(Lost.timeMs / 1000.0, 3, format) + " s";
}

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
        Lost = {};
        // The sweep works on its own copies, so a time base chosen later affects only the next
        // one.
        Capacity = row->Capacity;
        DurationMs = row->DurationMs;
        IntervalMs = DurationMs / Capacity;
        PretriggerCount = 0;
        View.Reset();
        const int32_t pretriggerMs = trigger.Armed() ? DurationMs * trigger.pretriggerPercent / 100 : 0;
        // The sweep's clock will read 0 at the trigger, so only the part after it remains to be
        // timed. With 10000 ms, 500 samples and 20 percent, keepUntilMs is 8000, the axis runs
        // from -2 to 8 s and the ring has 100 slots.
        keepUntilMs = DurationMs - pretriggerMs;
        ApplyTimeAxis(DurationMs, pretriggerMs);
        if (trigger.Armed()) {
            ring = PretriggerRing(trigger.pretriggerPercent * Capacity / 100);
            hasPrevious = false;
            SetArmed(true);
        }
        diagram.Invalidate();
        timer.SetInterval(IntervalMs);
        SetChoicesEnabled(false);
        timer.Enable();
    } else {
        timer.Disable();
        SetArmed(false);
        SetChoicesEnabled(true);
    }
}

void Sweep::SetArmed(bool on) {
    if (armed == on) return;
    armed = on;
    diagram.Invalidate();
    if (OnArmed) OnArmed(on);
}

// Without a pre-trigger share the axis is touched only if an earlier sweep shifted it; otherwise
// the range set by TimeBaseChange stays.
void Sweep::ApplyTimeAxis(int32_t durationMs, int32_t pretriggerMs) {
    if (pretriggerMs > 0) {
        // A range the recorder never had before the trigger came: round steps.
        diagram.SetLabels(AxisLabels::FittedTime, diagram.YLabels());
        diagram.SetXmin(-pretriggerMs / 1000.0);
        diagram.SetXmax((durationMs - pretriggerMs) / 1000.0);
        axisShifted = true;
    } else if (axisShifted) {
        diagram.SetLabels(AxisLabels::Original, diagram.YLabels());
        diagram.SetXmin(0);
        diagram.SetXmax(durationMs / 1000);
        axisShifted = false;
    }
    KeepCursorsInView();
}

void Sweep::ArmedTick() {
    if (!ReadInputs()) {
        if (NoHardClick) NoHardClick();
        return;
    }
    const int value = TriggerReading();
    if (value < 0) {
        if (NoHardClick) NoHardClick();
        return;
    }
    // The clock starts with the first good armed reading. That reading can't fire the trigger,
    // because an edge needs a previous value.
    if (!hasPrevious) SweepClock(false);
    const int32_t t = SweepClock(true);
    const double cpv = TriggerScale ? TriggerScale->CountsPerVolt : VoltageScale{}.CountsPerVolt;
    if (hasPrevious && trigger.Met(previous, value, cpv)) {
        BeginAtTrigger(t);
        return;
    }
    hasPrevious = true;
    previous = value;
    // Push gives -1 when no pre-trigger share is set; the reading then serves only as the previous
    // value.
    const int slot = ring.Push();
    if (slot >= 0) Store(slot, t);
}

// Makes the triggering sample t = 0. If it came at 5200 ms on the armed clock, a ring sample from
// 5100 ms becomes -100 ms, and sweepStart moves on by 5200 so that later ticks count from the
// trigger. The ring's n samples take slots 0 to n - 1 and the trigger sample slot n. OnSampleKept
// runs last, in time order, when Count and the armed state already hold.
void Sweep::BeginAtTrigger(int32_t timeMs) {
    const int n = ring.Filled();
    OrderPretrigger(ring.OldestSlot(), n, -timeMs);
    sweepStart += static_cast<uint32_t>(timeMs);
    Store(n, 0);
    PretriggerCount = n;
    Count = n + 1;
    SetArmed(false);
    diagram.Invalidate();
    readoutPaintedMs = clock.NowMs();
    if (OnSampleKept)
        for (int i = 0; i <= n; ++i) OnSampleKept(i);
}

void Sweep::Tick() {
    if (armed) {
        ArmedTick();
        return;
    }
    const int n = Count;
    if (!ReadInputs()) {
        // A failed reading does not end the sweep: the timer keeps running and the next good
        // reading goes into slot n.
        if (Lost.sample < 0) Lost = {n, n > 0 ? SweepClock(true) : 0};
        if (NoHardClick) NoHardClick();
        return;
    }
    // Time counts from the first reading, not from the switch, so the delay before the first tick
    // is left out.
    if (n == 0) SweepClock(false);
    const int32_t t = SweepClock(true);
    if (n < bufferSlots) Store(n, t);
    if (n > 0) DrawNewest(n - 1, t);
    // The clock is read again, so time spent drawing counts towards the duration. With Capacity
    // 500, samples 0 to 499 can be kept; a tick with n = 500 draws the last piece and ends the
    // sweep.
    if (n < Capacity && SweepClock(true) < keepUntilMs) {
        Count = n + 1;
        if (OnSampleKept) OnSampleKept(n);
        RefreshReadout(false);
        return;
    }
    // This tick's sample was drawn but is not kept.
    EndSweep();
}

void Sweep::RefreshReadout(bool now) {
    if (!Cursors.Shown()) return;
    const uint32_t t = clock.NowMs();
    // The unsigned difference survives a wrap of the clock: painted at 4294967290 and now 4 gives
    // 10 ms, so the refresh still waits.
    if (!now && t - readoutPaintedMs < ReadoutRefreshMs) return;
    readoutPaintedMs = t;
    // The painting draws the readout over the trace, from the samples kept by then.
    diagram.Invalidate();
}

void Sweep::KeepCursorsInView() {
    if (Cursors.KeepWithin(diagram.FrameXmin, diagram.FrameXmax)) diagram.Invalidate();
}

void Sweep::EndSweep() {
    RefreshReadout(true);
    // Called while the finished samples are still counted; with Dauer, the restart below sets
    // Count to 0.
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
    // An unknown entry leaves the choice and the axis as they were.
    if (!row) return;
    TimeBaseEntry = entry;
    View.Reset(); // the ranges to return to are the new time base's
    if (axisShifted) {
        diagram.SetLabels(AxisLabels::Original, diagram.YLabels());
        diagram.SetXmin(0);
    }
    axisShifted = false;
    diagram.SetXmax(row->XmaxSeconds());
    diagram.SetXdiv(row->GridStep);
    KeepCursorsInView();
}

std::vector<std::string> Sweep::TextLines(NumberFormat format) const {
    return KeptLines(Count, [this, format](int i) { return TextLine(i, format); });
}

} // namespace kelvara
