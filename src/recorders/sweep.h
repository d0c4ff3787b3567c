#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvara {

class Clock;
class RecorderSwitch;
class RecorderTimer;
class TDiagram;

// The sweep machine of the recorders that sample against time (Y-t, bit): the start
// switch starts a sweep of the chosen time base, each timer tick takes one sample, and
// the sweep ends by its duration or its capacity; with Dauer the next starts at once.
// A recorder adds what it reads, how it keeps a reading, and how it draws and copies it.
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

    // --- calls out ---
    std::function<void()> NoHardClick;
    std::function<void(bool enabled)> OnChoicesEnabled;
    // A sample was kept; the command line prints it at once.
    std::function<void(int index)> OnSampleKept;
    // A sweep ran to its end (not stopped by hand), before Dauer starts the next.
    std::function<void()> OnSweepEnded;

    // --- handlers ---
    // Both events of the start switch: starts a sweep when it is now on, stops when off.
    void SwitchChanged();
    void Tick();
    // A time base chosen (only while stopped): the chart's X range and grid follow it.
    void TimeBaseChange(int entry);

    // The text copy: one line per kept sample; empty when none is kept.
    std::vector<std::string> TextLines() const;
    virtual std::string TextLine(int index) const = 0;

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

    TDiagram& diagram;
    RecorderTimer& timer;

private:
    void SetChoicesEnabled(bool enabled);
    void EndSweep();

    Clock& clock;
    RecorderSwitch& startSwitch;
    const int bufferSlots;
    uint32_t sweepStart = 0;
};

} // namespace kelvara
