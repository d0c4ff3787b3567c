#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "paint/color.h"
#include "recorders/color_selector.h"

namespace kelvara {

class Clock;
class Device;
class RecorderSwitch;
class RecorderTimer;
class TDiagram;

// One sample of the bit recorder: the eight digital inputs and the time since the sweep began.
struct BitSample {
    uint8_t Inputs = 0;
    int32_t TimeMs = 0;
};
static_assert(sizeof(BitSample) == 8);

// The bit recorder: sweeps of the chosen time base like the Y-t recorder, each of the
// eight inputs drawn as a square wave in its own band, bit 0 at the bottom.
class BitRecorder {
public:
    static constexpr int BitBufferSamples = 1500; // the largest capacity of the time bases

    BitRecorder(Device& device, Clock& clock, TDiagram& diagram, RecorderTimer& timer, RecorderSwitch& ddswitch);
    BitRecorder(const BitRecorder&) = delete;
    BitRecorder& operator=(const BitRecorder&) = delete;

    // Gives the chart the settings of the window layout and makes the recorder its painter.
    static void ApplyLayout(TDiagram& diagram);

    // The level of bit i of a sample: on its grid line when 0, half-way up its band when 1.
    static double Level(int bit, unsigned inputs) { return bit + 0.5 * ((inputs >> bit) & 1u); }

    // --- state ---
    std::vector<BitSample> BitSamples; // BitBufferSamples slots, zero-filled at creation
    int BitCount = 0;
    int32_t BitCapacity = 0, BitDuration = 0, BitInterval = 0;
    TColor BitPenColor = clYellow;
    int32_t BitSweepClock(bool query);

    // --- the choices as the controls show them ---
    int timedd = 3;
    bool bitdauer = false;
    int ddcolorsel = 0;
    bool ChoicesEnabled = true; // timedd usable

    // --- calls out ---
    std::function<int()> ReadDigitalInputs;
    std::function<void()> NoHardClick;
    std::function<void(bool enabled)> OnChoicesEnabled;
    std::function<void(int index)> OnSampleKept;

    // --- handlers ---
    void ddswitchOff();
    void ddtimerTimer();
    void timeddChange(int entry);
    void dddiagramPainted();
    // Returns the colour the picker is to show for the chosen element.
    TColor ddcolorselChange(int entry);
    void colorddChange(TColor c);

    // The text copy: one line per kept sample; empty when none is kept. Numbers in the
    // given format: the user's, for the clipboard and the terminal.
    std::vector<std::string> TextLines(NumberFormat format) const;
    std::string TextLine(int index, NumberFormat format) const;

    const ColorSelector& Colors() const { return colors; }

private:
    void SetChoicesEnabled(bool enabled);
    void DrawStep(int32_t tp, unsigned p, int32_t tq, unsigned q);

    Clock& clock;
    TDiagram& diagram;
    RecorderTimer& timer;
    RecorderSwitch& ddswitch;
    ColorSelector colors;
    uint32_t sweepStart = 0;
};

} // namespace kelvara
