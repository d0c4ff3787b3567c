#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "recorders/chart_tools.h"
#include "recorders/trigger.h"

namespace kelvara {

class Clock;
class RecorderSwitch;
class RecorderTimer;
class TDiagram;
struct VoltageScale;

// The sweep machine of the recorders that sample against time (Y-t, bit): the start
// switch starts a sweep of the chosen time base, each timer tick takes one sample, and
// the sweep ends by its duration or its capacity; with Dauer the next starts at once.
// A recorder adds what it reads, how it keeps a reading, and how it draws and copies it.
// With a trigger set, the switch arms the sweep instead: samples go round a ring of the
// pre-trigger share until one meets the condition, which becomes t = 0.
class Sweep {
public:
    virtual ~Sweep() = default;
    Sweep(const Sweep&) = delete;
    Sweep& operator=(const Sweep&) = delete;

    // --- state of the current (or last) sweep ---
    int Count = 0; // kept samples; slots 0 to Count - 1 are valid
    int32_t Capacity = 0, DurationMs = 0, IntervalMs = 0; // of the time base the sweep began with
    // Called with false it starts the sweep's clock and returns 0; with true, the
    // milliseconds since (the unsigned difference, taken as signed).
    int32_t SweepClock(bool query);

    // --- the choices as the controls show them ---
    int TimeBaseEntry = 3;
    bool Dauer = false;
    bool ChoicesEnabled = true; // the time base (and whatever else is locked while sampling)

    // --- the trigger, taken when the switch goes on ---
    Trigger trigger;
    const VoltageScale* TriggerScale = nullptr; // for analog conditions; 51 counts per volt when none
    bool Armed() const { return armed; }
    int PretriggerCount = 0; // kept samples from before the trigger: slots 0 to PretriggerCount - 1

    // --- a box lost during the sweep ---
    // The first sample the simulation gave and when the box was lost; sample -1: it was
    // not. The chart marks the moment, and a saved measurement keeps the simulated rows
    // apart from the box's.
    struct Loss {
        int sample = -1;
        int32_t timeMs = 0;
    };
    Loss Lost;
    // "Box verloren bei 0,916 s" in the given numbers; empty without a loss.
    std::string LossNote(NumberFormat format) const;

    // --- reading values off the chart; drawn over each painting ---
    TimeCursors Cursors;
    ChartView View;             // zoom and scroll of the time axis; a new sweep resets it
    NumberFormat ReadoutNumbers; // the user's, given by the host
    // The readout of the cursors: times, then what the recorder shows at them.
    virtual std::vector<std::string> CursorReadout(NumberFormat format) const = 0;
    // Every point the chart shows of the kept samples, in data units: where the readout
    // would cover the fewest.
    virtual void ForEachShownPoint(const std::function<void(double x, double y)>& f) const = 0;
    ReadoutBox Readout;
    // Lines a host adds below the readout (the slope and area of a fit's host).
    std::function<std::vector<std::string>()> MoreReadout;
    void ToggleCursors();
    // The readout is painted anew for the samples kept now, at most this often.
    static constexpr uint32_t ReadoutRefreshMs = 50;
    // Moves the cursor last touched by this many sample intervals.
    void StepCursor(int samples);
    // The box went while this recorder sampled and another poller saw it first: what
    // comes from now on is the simulation's, as if this recorder had seen the loss.
    void MarkBoxLost();
    bool Running() const;

    // --- calls out ---
    std::function<void()> NoHardClick;
    std::function<void(bool enabled)> OnChoicesEnabled;
    // A sample was kept; the command line prints it at once.
    std::function<void(int index)> OnSampleKept;
    std::function<void(bool armed)> OnArmed;
    // A sweep ran to its end (not stopped by hand), before Dauer starts the next.
    std::function<void()> OnSweepEnded;

    // --- handlers ---
    // Both events of the start switch: starts a sweep when it is now on, stops when off.
    void SwitchChanged();
    void Tick();
    // A time base chosen (only while stopped): the chart's X range and grid follow it.
    void TimeBaseChange(int entry);

    // The text copy: one line per kept sample; empty when none is kept.
    std::vector<std::string> TextLines(NumberFormat format) const;
    virtual std::string TextLine(int index, NumberFormat format) const = 0;

    TDiagram& Chart() { return diagram; }

protected:
    // bufferSlots: the slots the recorder has; no slot at or beyond it is written.
    Sweep(Clock& clock, TDiagram& diagram, RecorderTimer& timer, RecorderSwitch& startSwitch, int bufferSlots);

    // This tick's reading of the inputs; false when one failed (then nothing is kept or drawn).
    virtual bool ReadInputs() = 0;
    // Puts the reading of this tick into a slot, with its time.
    virtual void Store(int slot, int32_t timeMs) = 0;
    // Draws the newest piece: from the sample kept in slot to this tick's reading at timeMs.
    virtual void DrawNewest(int slot, int32_t timeMs) = 0;
    // What the trigger watches in this tick's reading: counts of A or B, or the input
    // byte; below 0 when its reading failed.
    virtual int TriggerReading() = 0;
    // Brings the pre-trigger samples in slots 0..count-1 into time order (the oldest is
    // in slot first) and moves their times by shiftMs.
    virtual void OrderPretrigger(int first, int count, int32_t shiftMs) = 0;
    // What every painting ends with: the cursors, their readout, the armed state.
    void PaintTools();

    template <class S>
    static void OrderSamples(std::vector<S>& samples, int first, int count, int32_t shiftMs) {
        std::rotate(samples.begin(), samples.begin() + first, samples.begin() + count);
        for (int i = 0; i < count; ++i) samples[static_cast<size_t>(i)].TimeMs += shiftMs;
    }

    TDiagram& diagram;
    RecorderTimer& timer;

public:
    // The X axis of a sweep whose first pretriggerMs came before its trigger.
    void ApplyTimeAxis(int32_t durationMs, int32_t pretriggerMs);

private:
    void SetChoicesEnabled(bool enabled);
    void EndSweep();
    void SetArmed(bool on);
    void ArmedTick();
    void BeginAtTrigger(int32_t timeMs);
    // A sample was kept or the sweep ended: the readout must tell of it (now: at once).
    void RefreshReadout(bool now);
    // After a new time axis: cursors outside it come back to its thirds.
    void KeepCursorsInView();

    Clock& clock;
    RecorderSwitch& startSwitch;
    const int bufferSlots;
    uint32_t sweepStart = 0;
    int32_t keepUntilMs = 0; // the sweep's end on its own clock
    bool armed = false;
    bool hasPrevious = false; // a first reading while armed, for the edge
    int previous = 0;
    PretriggerRing ring;
    bool axisShifted = false;
    uint32_t readoutPaintedMs = 0;
};

} // namespace kelvara
