/*
 * Supplies the four-input, two-curve part of a timed voltage recording, while the Sweep base class
 * handles the timing and calls the overrides here. ReadInputs fills the shared array reading, and
 * Store, DrawNewest and an analog TriggerReading take their values from it, so a successful
 * ReadInputs has to come first in a tick. Samples stay as raw counts and milliseconds; drawing,
 * readout and text convert them to volts and seconds on the way out. All four inputs are stored,
 * but only A and B are shown, as ytchannel selects.
 */
#include "recorders/yt_recorder.h"

#include "hardware/device.h"
#include "common/clock.h"
#include <algorithm>
#include <utility>

#include "recorders/chart_layout.h"
#include "recorders/diagram.h"
#include "recorders/kept.h"
#include "recorders/text_copy.h"
#include "recorders/voltage_scale.h"

namespace kelvara {

// The entries passed to colors stand in the order that ytcolorsel indexes, and the two pen entries
// carry the addresses of this object's own colour members.
YtRecorder::YtRecorder(Device& dev, Clock& clk, const VoltageScale& s, TDiagram& d, RecorderTimer& t,
                       RecorderSwitch& sw)
    : Sweep(clk, d, t, sw, YtBufferSamples), YtSamples(YtBufferSamples), scale(s),
      colors(d, t,
             {{"Hintergrund", ColorSelector::Target::Background},
              {"Stift 1", ColorSelector::Target::Pen, &YtPen1Color},
              {"Stift 2", ColorSelector::Target::Pen, &YtPen2Color},
              {"Gitter", ColorSelector::Target::Grid},
              {"Schrift", ColorSelector::Target::Text}}) {
    // The lambdas hold dev by reference and TriggerScale points at the caller's scale, so both
    // must outlive the recorder.
    ReadAnalogInput = [&dev](int channel) { return dev.ReadAnalogInput(channel); };
    ReadDigitalInputs = [&dev] { return dev.ReadDigitalInputs(); };
    TriggerScale = &scale;
    // The callback captures this, so the recorder must still exist whenever the diagram paints.
    diagram.OnPainted = [this](TDiagram&) { YTDiagramPainted(); };
}

void YtRecorder::ApplyLayout(TDiagram& d) {
    ApplyChartLayout(d, {clGray, clYellow, clYellow, "t in Sekunden", "U in Volt", 10, 5, 0});
}

bool YtRecorder::ReadInputs() {
    for (int ch = 1; ch <= 4; ++ch) {
        reading[ch - 1] = ReadAnalogInput(ch);
        // After a failure the later elements still hold an earlier tick's values, so reading is
        // one consistent set only when this returns true.
        if (reading[ch - 1] < 0) return false;
    }
    return true;
}

void YtRecorder::Store(int slot, int32_t timeMs) {
    // The sample fields are bytes while the readings are ints, hence Kept. The slot is not
    // range-checked and must lie below YtBufferSamples.
    YtSamples[static_cast<size_t>(slot)] = {Kept(reading[0]), Kept(reading[1]), Kept(reading[2]), Kept(reading[3]),
                                            timeMs};
}

int YtRecorder::TriggerReading() {
    // Input 2 selects reading[1] and any other analog input reading[0], without asking the device
    // again.
    if (trigger.Analog()) return reading[trigger.input == 2 ? 1 : 0];
    return ReadDigitalInputs();
}

void YtRecorder::DrawNewest(int slot, int32_t timeMs) {
    const YtSample& p = YtSamples[static_cast<size_t>(slot)];
    // The line runs from the sample stored in slot to the current reading, so slot has to name the
    // preceding sample.
    DrawPiece(p.TimeMs, p.A, p.B, timeMs, reading[0], reading[1]);
}

void YtRecorder::DrawPiece(int32_t t0, int a0, int b0, int32_t t1, int a1, int b1) {
    const double cpv = scale.CountsPerVolt;
    if (Shows(ChannelA)) {
        diagram.SetColorLine(YtPen1Color);
        diagram.DrawLine(t0 / 1000.0, a0 / cpv, t1 / 1000.0, a1 / cpv);
    }
    if (Shows(ChannelB)) {
        diagram.SetColorLine(YtPen2Color);
        diagram.DrawLine(t0 / 1000.0, b0 / cpv, t1 / 1000.0, b1 / cpv);
    }
}

void YtRecorder::ytchannelChange(int entry) {
    // An entry outside 0 to 2, such as -1 for no choice, leaves the present selection standing.
    if (entry < ChannelA || entry > ChannelAB) return;
    ytchannel = entry;
    diagram.Invalidate();
}

void YtRecorder::YTDiagramPainted() {
    const double cpv = scale.CountsPerVolt;
    const auto curve = [&](const std::vector<YtSample>& samples, int count, TColor pen, uint8_t YtSample::*field) {
        diagram.SetColorLine(pen);
        // Each line needs a predecessor, so the loop starts at 1 and a count of 0 or 1 draws
        // nothing.
        for (int i = 1; i < count; ++i) {
            const YtSample& p = samples[static_cast<size_t>(i - 1)];
            const YtSample& q = samples[static_cast<size_t>(i)];
            diagram.DrawLine(p.TimeMs / 1000.0, p.*field / cpv, q.TimeMs / 1000.0, q.*field / cpv);
        }
    };
    const auto reference = [&](const std::vector<YtSample>& ref, TColor pen, uint8_t YtSample::*field) {
        DrawColumns(diagram, Dimmed(pen, diagram.Color()), static_cast<int>(ref.size()), [&](int i) {
            const YtSample& p = ref[static_cast<size_t>(i)];
            return std::pair{p.TimeMs / 1000.0, p.*field / cpv};
        });
    };
    // References go first so that the current curves lie on top of them.
    for (const auto& ref : Refs.All()) {
        if (Shows(ChannelA)) reference(ref, YtPen1Color, &YtSample::A);
        if (Shows(ChannelB)) reference(ref, YtPen2Color, &YtSample::B);
    }
    if (Shows(ChannelA)) curve(YtSamples, YtCount, YtPen1Color, &YtSample::A);
    if (Shows(ChannelB)) curve(YtSamples, YtCount, YtPen2Color, &YtSample::B);
    PaintTools();
}

void YtRecorder::KeepReference() {
    // The vector keeps its full size whatever has been recorded, so YtCount must tell how many
    // slots hold samples.
    Refs.Keep(YtSamples, YtCount);
    diagram.Invalidate();
}

void YtRecorder::ClearReferences() {
    Refs.Clear();
    diagram.Invalidate();
}

std::vector<std::string> YtRecorder::CursorReadout(NumberFormat format) const {
    const double t1 = Cursors.At(0), t2 = Cursors.At(1);
    std::vector<std::string> lines = TimeReadout(t1, t2, format);
    const int i1 = NearestSample(YtSamples, YtCount, t1), i2 = NearestSample(YtSamples, YtCount, t2);
    // With no sample to read, the result is the time lines alone.
    if (i1 < 0) return lines;
    const double cpv = scale.CountsPerVolt;
    // The cursors may stand in either order and count in seconds, the samples in milliseconds:
    // cursors at 2.0 and 0.5 take in samples from 500 to 2000, both ends included.
    const double from = std::min(t1, t2) * 1000.0, to = std::max(t1, t2) * 1000.0;
    const auto channel = [&](const char* name, uint8_t YtSample::*field) {
        std::vector<double> between;
        for (int i = 0; i < YtCount; ++i) {
            const YtSample& s = YtSamples[static_cast<size_t>(i)];
            if (s.TimeMs >= from && s.TimeMs <= to) between.push_back(s.*field / cpv);
        }
        for (auto& l : VoltReadout(name, YtSamples[static_cast<size_t>(i1)].*field / cpv,
                                   YtSamples[static_cast<size_t>(i2)].*field / cpv, between, format))
            lines.push_back(std::move(l));
    };
    if (Shows(ChannelA)) channel("A", &YtSample::A);
    if (Shows(ChannelB)) channel("B", &YtSample::B);
    return lines;
}

std::string YtRecorder::TextLine(int i, NumberFormat format) const {
    const YtSample& s = YtSamples[static_cast<size_t>(i)];
    const double cpv = scale.CountsPerVolt;
    std::string line = FormatF(s.TimeMs / 1000.0, format);
    // Appended piece by piece: "\t" + FormatF(...) makes mingw's g++ 12 warn falsely (-Wrestrict).
    const auto column = [&](uint8_t count) {
        line += '\t';
        line += FormatF(count / cpv, format);
    };
    // The column count follows the selection: time and one voltage for a single channel, time, A
    // and B for both.
    if (Shows(ChannelA)) column(s.A);
    if (Shows(ChannelB)) column(s.B);
    return line;
}

void YtRecorder::ForEachShownPoint(const std::function<void(double x, double y)>& f) const {
    const double cpv = scale.CountsPerVolt;
    for (int i = 0; i < YtCount; ++i) {
        const YtSample& s = YtSamples[static_cast<size_t>(i)];
        // With both channels shown, f gets two points per sample at the same x, A before B.
        if (Shows(ChannelA)) f(s.TimeMs / 1000.0, s.A / cpv);
        if (Shows(ChannelB)) f(s.TimeMs / 1000.0, s.B / cpv);
    }
}

} // namespace kelvara
