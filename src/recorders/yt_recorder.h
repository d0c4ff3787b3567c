#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "paint/color.h"
#include "recorders/color_selector.h"
#include "recorders/sweep.h"

namespace kelvara {

class Device;
struct VoltageScale;

// One sample of the Y-t recorder: the four analog inputs and the time since the sweep began.
struct YtSample {
    uint8_t A = 0, B = 0, C = 0, D = 0;
    int32_t TimeMs = 0;
};
static_assert(sizeof(YtSample) == 8);

// The Y-t recorder: sweeps of the chosen time base, sampled on each timer tick, drawn as
// they come and kept for repainting and copying. The host mirrors the choices
// (Timeyt, ytchannel, YTDauer, ytcolorsel) into the recorder and calls its handlers.
class YtRecorder final : public Sweep {
public:
    static constexpr int YtBufferSamples = 1500; // the largest capacity of the time bases

    // Entries of ytchannel.
    static constexpr int ChannelA = 0, ChannelB = 1, ChannelAB = 2;

    YtRecorder(Device& device, Clock& clock, const VoltageScale& scale, TDiagram& diagram, RecorderTimer& timer,
               RecorderSwitch& ytswitch);

    // Gives the chart the settings of the window layout and makes the recorder its painter.
    static void ApplyLayout(TDiagram& diagram);

    // --- state, under the names the page and the tests know ---
    std::vector<YtSample> YtSamples; // YtBufferSamples slots, zero-filled at creation
    int& YtCount = Count;
    int32_t &YtCapacity = Capacity, &YtDuration = DurationMs, &YtInterval = IntervalMs;
    TColor YtPen1Color = clYellow;
    TColor YtPen2Color = clLime;
    int32_t YtSweepClock(bool query) { return SweepClock(query); }

    // --- the choices as the controls show them ---
    int& Timeyt = TimeBaseEntry;
    int ytchannel = ChannelAB;
    bool& YTDauer = Dauer;
    int ytcolorsel = 0;
    const ColorSelector& Colors() const { return colors; } // the entries of ytcolorsel

    // --- calls out ---
    // The device's reading of an analog input; tests put scripted boxes here.
    std::function<int(int channel)> ReadAnalogInput;
    // The digital inputs, read only for a trigger on one of them.
    std::function<int()> ReadDigitalInputs;

    // --- handlers ---
    void ytswitchOff() { SwitchChanged(); }
    void yttimerTimer() { Tick(); }
    void TimeytChange(int entry) { TimeBaseChange(entry); }
    void ytchannelChange(int entry);
    void YTDiagramPainted();
    // Returns the colour the picker is to show for the chosen element.
    TColor ytcolorselChange(int entry) { return colors.Choose(ytcolorsel, entry); }
    void ColorytChange(TColor c) { colors.Change(ytcolorsel, c); }

    std::string TextLine(int index, NumberFormat format) const override;
    std::vector<std::string> CursorReadout(NumberFormat format) const override;
    void ForEachShownPoint(const std::function<void(double x, double y)>& f) const override;

    // Earlier sweeps, drawn dimmed under the current one.
    References<YtSample> Refs;
    void KeepReference();
    void ClearReferences();

private:
    bool Shows(int channel) const { return ytchannel == channel || ytchannel == ChannelAB; }
    void DrawPiece(int32_t t0, int a0, int b0, int32_t t1, int a1, int b1);

    // Reads inputs 1 to 4 in this order; the first that fails ends the reading.
    bool ReadInputs() override;
    void Store(int slot, int32_t timeMs) override;
    void DrawNewest(int slot, int32_t timeMs) override;
    int TriggerReading() override;
    void OrderPretrigger(int first, int count, int32_t shiftMs) override {
        OrderSamples(YtSamples, first, count, shiftMs);
    }

    const VoltageScale& scale;
    ColorSelector colors;
    int reading[4] = {}; // this tick's readings of inputs 1 to 4, as returned
};

} // namespace kelvara
