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

// One sample of the bit recorder: the eight digital inputs and the time since the sweep began.
struct BitSample {
    uint8_t Inputs = 0;
    int32_t TimeMs = 0;
};
static_assert(sizeof(BitSample) == 8);

// The bit recorder: sweeps of the chosen time base like the Y-t recorder, each of the
// eight inputs drawn as a square wave in its own band, bit 0 at the bottom.
class BitRecorder final : public Sweep {
public:
    static constexpr int BitBufferSamples = 1500; // the largest capacity of the time bases

    BitRecorder(Device& device, Clock& clock, TDiagram& diagram, RecorderTimer& timer, RecorderSwitch& ddswitch);

    // Gives the chart the settings of the window layout and makes the recorder its painter.
    static void ApplyLayout(TDiagram& diagram);

    // The level of bit i of a sample: on its grid line when 0, half-way up its band when 1.
    static double Level(int bit, unsigned inputs) { return bit + 0.5 * ((inputs >> bit) & 1u); }

    // --- state, under the names the page and the tests know ---
    std::vector<BitSample> BitSamples; // BitBufferSamples slots, zero-filled at creation
    int& BitCount = Count;
    int32_t &BitCapacity = Capacity, &BitDuration = DurationMs, &BitInterval = IntervalMs;
    TColor BitPenColor = clYellow;
    int32_t BitSweepClock(bool query) { return SweepClock(query); }

    // --- the choices as the controls show them ---
    int& timedd = TimeBaseEntry;
    bool& bitdauer = Dauer;
    int ddcolorsel = 0;
    const ColorSelector& Colors() const { return colors; } // the entries of ddcolorsel

    // --- calls out ---
    std::function<int()> ReadDigitalInputs;
    // Input A or B, read only for a trigger on one of them.
    std::function<int(int channel)> ReadAnalogInput;

    // --- handlers ---
    void ddswitchOff() { SwitchChanged(); }
    void ddtimerTimer() { Tick(); }
    void timeddChange(int entry) { TimeBaseChange(entry); }
    void dddiagramPainted();
    // Returns the colour the picker is to show for the chosen element.
    TColor ddcolorselChange(int entry) { return colors.Choose(ddcolorsel, entry); }
    void colorddChange(TColor c) { colors.Change(ddcolorsel, c); }

    std::string TextLine(int index, NumberFormat format) const override;
    std::vector<std::string> CursorReadout(NumberFormat format) const override;
    void ForEachShownPoint(const std::function<void(double x, double y)>& f) const override;

private:
    // Eight level lines from sample p to sample q, each with its edge at q where the bit changes.
    void DrawStep(int32_t tp, unsigned p, int32_t tq, unsigned q);

    bool ReadInputs() override;
    void Store(int slot, int32_t timeMs) override; // the low byte only
    void DrawNewest(int slot, int32_t timeMs) override;
    int TriggerReading() override;
    void OrderPretrigger(int first, int count, int32_t shiftMs) override {
        OrderSamples(BitSamples, first, count, shiftMs);
    }

    ColorSelector colors;
    int reading = 0; // this tick's input byte as returned
};

} // namespace kelvara
