#include "recorders/bit_recorder.h"

#include "hardware/device.h"
#include "hardware/platform/clock.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/text_copy.h"
#include "recorders/time_base.h"

namespace kelvara {

BitRecorder::BitRecorder(Device& dev, Clock& clk, TDiagram& d, RecorderTimer& t, RecorderSwitch& sw)
    : BitSamples(BitBufferSamples), clock(clk), diagram(d), timer(t), ddswitch(sw),
      colors(d, t,
             {{"Hintergrund", ColorSelector::Target::Background},
              {"Stift", ColorSelector::Target::Pen, &BitPenColor},
              {"Gitter", ColorSelector::Target::Grid},
              {"Schrift", ColorSelector::Target::Text}}) {
    ReadDigitalInputs = [&dev] { return dev.ReadDigitalInputs(); };
    diagram.OnPainted = [this](TDiagram&) { dddiagramPainted(); };
}

void BitRecorder::ApplyLayout(TDiagram& d) {
    d.SetColor(clNavy);
    d.SetColorText(clSilver);
    d.SetColorGrid(clGray);
    d.SetColorPoint(clMaroon);
    d.SetColorLine(clGreen);
    d.SetCaptionX("t in Sekunden");
    d.SetCaptionY("Eing\xE4nge");
    d.SetCaption("Titel");
    d.SetXmax(10);
    d.SetYmax(8);
    d.SetYdiv(1);
    d.SetSample(false);
}

int32_t BitRecorder::BitSweepClock(bool query) {
    if (!query) {
        sweepStart = clock.NowMs();
        return 0;
    }
    return static_cast<int32_t>(clock.NowMs() - sweepStart);
}

void BitRecorder::SetChoicesEnabled(bool enabled) {
    ChoicesEnabled = enabled;
    if (OnChoicesEnabled) OnChoicesEnabled(enabled);
}

void BitRecorder::ddswitchOff() {
    if (ddswitch.StateOn()) {
        const TimeBase* row = TimeBaseRow(timedd);
        if (!row) row = TimeBaseRow(3);
        BitCount = 0;
        BitCapacity = row->Capacity;
        BitDuration = row->DurationMs;
        BitInterval = BitDuration / BitCapacity;
        diagram.Invalidate();
        timer.SetInterval(BitInterval);
        SetChoicesEnabled(false);
        timer.Enable();
    } else {
        timer.Disable();
        SetChoicesEnabled(true);
    }
}

void BitRecorder::DrawStep(int32_t tp, unsigned p, int32_t tq, unsigned q) {
    const double xp = tp / 1000.0;
    const double xq = tq / 1000.0;
    diagram.SetColorLine(BitPenColor);
    for (int i = 0; i < 8; ++i) {
        const double lp = Level(i, p);
        const double lq = Level(i, q);
        diagram.DrawLine(xp, lp, xq, lp);
        if (lq != lp) diagram.DrawLine(xq, lq, xq, lp);
    }
}

void BitRecorder::ddtimerTimer() {
    const int n = BitCount;
    const int v = ReadDigitalInputs();
    if (v < 0) {
        if (NoHardClick) NoHardClick();
        return;
    }
    if (n == 0) BitSweepClock(false);
    const int32_t t = BitSweepClock(true);
    if (n < BitBufferSamples) BitSamples[static_cast<size_t>(n)] = {static_cast<uint8_t>(v & 0xFF), t};
    if (n > 0) {
        const BitSample& p = BitSamples[static_cast<size_t>(n - 1)];
        DrawStep(p.TimeMs, p.Inputs, t, static_cast<unsigned>(v));
    }
    if (n < BitCapacity && BitSweepClock(true) < BitDuration) {
        BitCount = n + 1;
        if (OnSampleKept) OnSampleKept(n);
        return;
    }
    // The sweep is over; this tick's sample was drawn but is not kept.
    timer.Disable();
    ddswitch.SetStateOn(false);
    SetChoicesEnabled(true);
    if (bitdauer) {
        ddswitch.SetStateOn(false);
        ddswitchOff();
        ddswitch.SetStateOn(true);
    }
}

void BitRecorder::timeddChange(int entry) {
    const TimeBase* row = TimeBaseRow(entry);
    if (!row) return;
    timedd = entry;
    diagram.SetXmax(row->XmaxSeconds());
    diagram.SetXdiv(row->GridStep);
}

void BitRecorder::dddiagramPainted() {
    for (int i = 1; i < BitCount; ++i) {
        const BitSample& p = BitSamples[static_cast<size_t>(i - 1)];
        const BitSample& q = BitSamples[static_cast<size_t>(i)];
        DrawStep(p.TimeMs, p.Inputs, q.TimeMs, q.Inputs);
    }
}

TColor BitRecorder::ddcolorselChange(int entry) {
    if (entry >= 0 && entry < static_cast<int>(colors.Elements().size())) ddcolorsel = entry;
    return colors.Shown(ddcolorsel);
}

void BitRecorder::colorddChange(TColor c) { colors.Change(ddcolorsel, c); }

std::string BitRecorder::TextLine(int i, NumberFormat format) const {
    const BitSample& s = BitSamples[static_cast<size_t>(i)];
    return FormatF(s.TimeMs / 1000.0, format) + "\t" + std::to_string(s.Inputs);
}

std::vector<std::string> BitRecorder::TextLines(NumberFormat format) const {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(BitCount));
    for (int i = 0; i < BitCount; ++i) lines.push_back(TextLine(i, format));
    return lines;
}

} // namespace kelvara
