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
class YtRecorder {
public:
    static constexpr int YtBufferSamples = 1500; // the largest capacity of the time bases

    // Entries of ytchannel.
    static constexpr int ChannelA = 0, ChannelB = 1, ChannelAB = 2;

    YtRecorder(Device& device, Clock& clock, const VoltageScale& scale, TDiagram& diagram, RecorderTimer& timer,
               RecorderSwitch& ytswitch);
    YtRecorder(const YtRecorder&) = delete;
    YtRecorder& operator=(const YtRecorder&) = delete;

    // Gives the chart the settings of the window layout and makes the recorder its painter.
    static void ApplyLayout(TDiagram& diagram);

    // --- state ---
    std::vector<YtSample> YtSamples; // YtBufferSamples slots, zero-filled at creation
    int YtCount = 0;
    int32_t YtCapacity = 0, YtDuration = 0, YtInterval = 0;
    TColor YtPen1Color = clYellow;
    TColor YtPen2Color = clLime;
    int32_t YtSweepClock(bool query);

    // --- the choices as the controls show them ---
    int Timeyt = 3;
    int ytchannel = ChannelAB;
    bool YTDauer = false;
    int ytcolorsel = 0;
    bool ChoicesEnabled = true; // Timeyt and ytchannel usable

    // --- calls out ---
    // The device's reading of an analog input; tests put scripted boxes here.
    std::function<int(int channel)> ReadAnalogInput;
    std::function<void()> NoHardClick;
    std::function<void(bool enabled)> OnChoicesEnabled;
    std::function<void(int index)> OnSampleKept;

    // --- handlers ---
    void ytswitchOff();
    void yttimerTimer();
    void TimeytChange(int entry);
    void ytchannelChange(int entry);
    void YTDiagramPainted();
    // Returns the colour the picker is to show for the chosen element.
    TColor ytcolorselChange(int entry);
    void ColorytChange(TColor c);

    // The text copy: one line per kept sample; empty when none is kept. Numbers in the
    // given format: the user's, for the clipboard and the terminal.
    std::vector<std::string> TextLines(NumberFormat format) const;
    std::string TextLine(int index, NumberFormat format) const;

    const ColorSelector& Colors() const { return colors; }

private:
    void SetChoicesEnabled(bool enabled);
    void DrawPiece(int32_t t0, int a0, int b0, int32_t t1, int a1, int b1);

    Clock& clock;
    const VoltageScale& scale;
    TDiagram& diagram;
    RecorderTimer& timer;
    RecorderSwitch& ytswitch;
    ColorSelector colors;
    uint32_t sweepStart = 0;
};

} // namespace kelvara
