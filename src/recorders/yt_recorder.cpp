#include "recorders/yt_recorder.h"

#include <algorithm>

#include "hardware/device.h"
#include "hardware/platform/clock.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/text_copy.h"
#include "recorders/time_base.h"
#include "recorders/voltage_scale.h"

namespace kelvara {

namespace {

// The USB box reads up to 259; a sample keeps the top of the byte range rather than the
// low bits, so that 5.08 V never comes back as 0.06 V.
uint8_t Kept(int reading) { return static_cast<uint8_t>(std::clamp(reading, 0, 255)); }

} // namespace

YtRecorder::YtRecorder(Device& dev, Clock& clk, const VoltageScale& s, TDiagram& d, RecorderTimer& t,
                       RecorderSwitch& sw)
    : YtSamples(YtBufferSamples), clock(clk), scale(s), diagram(d), timer(t), ytswitch(sw),
      colors(d, t,
             {{"Hintergrund", ColorSelector::Target::Background},
              {"Stift 1", ColorSelector::Target::Pen, &YtPen1Color},
              {"Stift 2", ColorSelector::Target::Pen, &YtPen2Color},
              {"Gitter", ColorSelector::Target::Grid},
              {"Schrift", ColorSelector::Target::Text}}) {
    ReadAnalogInput = [&dev](int channel) { return dev.ReadAnalogInput(channel); };
    diagram.OnPainted = [this](TDiagram&) { YTDiagramPainted(); };
}

void YtRecorder::ApplyLayout(TDiagram& d) {
    d.SetColor(clNavy);
    d.SetColorText(clSilver);
    d.SetColorGrid(clGray);
    d.SetColorPoint(clYellow);
    d.SetColorLine(clYellow);
    d.SetCaptionX("t in Sekunden");
    d.SetCaptionY("U in Volt");
    d.SetCaption("Titel");
    d.SetXmax(10);
    d.SetYmax(5);
    d.SetYdiv(0);
    d.SetSample(false);
}

int32_t YtRecorder::YtSweepClock(bool query) {
    if (!query) {
        sweepStart = clock.NowMs();
        return 0;
    }
    return static_cast<int32_t>(clock.NowMs() - sweepStart);
}

void YtRecorder::SetChoicesEnabled(bool enabled) {
    ChoicesEnabled = enabled;
    if (OnChoicesEnabled) OnChoicesEnabled(enabled);
}

void YtRecorder::ytswitchOff() {
    if (ytswitch.StateOn()) {
        const TimeBase* row = TimeBaseRow(Timeyt);
        if (!row) row = TimeBaseRow(3);
        YtCount = 0;
        YtCapacity = row->Capacity;
        YtDuration = row->DurationMs;
        YtInterval = YtDuration / YtCapacity;
        diagram.Invalidate();
        timer.SetInterval(YtInterval);
        SetChoicesEnabled(false);
        timer.Enable();
    } else {
        timer.Disable();
        SetChoicesEnabled(true);
    }
}

void YtRecorder::DrawPiece(int32_t t0, int a0, int b0, int32_t t1, int a1, int b1) {
    const double cpv = scale.CountsPerVolt;
    if (ytchannel == ChannelA || ytchannel == ChannelAB) {
        diagram.SetColorLine(YtPen1Color);
        diagram.DrawLine(t0 / 1000.0, a0 / cpv, t1 / 1000.0, a1 / cpv);
    }
    if (ytchannel == ChannelB || ytchannel == ChannelAB) {
        diagram.SetColorLine(YtPen2Color);
        diagram.DrawLine(t0 / 1000.0, b0 / cpv, t1 / 1000.0, b1 / cpv);
    }
}

void YtRecorder::yttimerTimer() {
    const int n = YtCount;
    int r[4];
    for (int ch = 1; ch <= 4; ++ch) {
        r[ch - 1] = ReadAnalogInput(ch);
        if (r[ch - 1] < 0) {
            if (NoHardClick) NoHardClick();
            return;
        }
    }
    if (n == 0) YtSweepClock(false);
    const int32_t t = YtSweepClock(true);
    if (n < YtBufferSamples) YtSamples[static_cast<size_t>(n)] = {Kept(r[0]), Kept(r[1]), Kept(r[2]), Kept(r[3]), t};
    if (n > 0) {
        const YtSample& p = YtSamples[static_cast<size_t>(n - 1)];
        DrawPiece(p.TimeMs, p.A, p.B, t, r[0], r[1]);
    }
    if (n < YtCapacity && YtSweepClock(true) < YtDuration) {
        YtCount = n + 1;
        if (OnSampleKept) OnSampleKept(n);
        return;
    }
    // The sweep is over; this tick's sample was drawn but is not kept.
    timer.Disable();
    ytswitch.SetStateOn(false);
    SetChoicesEnabled(true);
    if (YTDauer) {
        ytswitch.SetStateOn(false);
        ytswitchOff();
        ytswitch.SetStateOn(true);
    }
}

void YtRecorder::TimeytChange(int entry) {
    const TimeBase* row = TimeBaseRow(entry);
    if (!row) return;
    Timeyt = entry;
    diagram.SetXmax(row->XmaxSeconds());
    diagram.SetXdiv(row->GridStep);
}

void YtRecorder::ytchannelChange(int entry) {
    if (entry < ChannelA || entry > ChannelAB) return;
    ytchannel = entry;
    diagram.Invalidate();
}

void YtRecorder::YTDiagramPainted() {
    const double cpv = scale.CountsPerVolt;
    const auto curve = [&](TColor pen, uint8_t YtSample::*field) {
        diagram.SetColorLine(pen);
        for (int i = 1; i < YtCount; ++i) {
            const YtSample& p = YtSamples[static_cast<size_t>(i - 1)];
            const YtSample& q = YtSamples[static_cast<size_t>(i)];
            diagram.DrawLine(p.TimeMs / 1000.0, p.*field / cpv, q.TimeMs / 1000.0, q.*field / cpv);
        }
    };
    if (ytchannel == ChannelA || ytchannel == ChannelAB) curve(YtPen1Color, &YtSample::A);
    if (ytchannel == ChannelB || ytchannel == ChannelAB) curve(YtPen2Color, &YtSample::B);
}

TColor YtRecorder::ytcolorselChange(int entry) {
    if (entry >= 0 && entry < static_cast<int>(colors.Elements().size())) ytcolorsel = entry;
    return colors.Shown(ytcolorsel);
}

void YtRecorder::ColorytChange(TColor c) { colors.Change(ytcolorsel, c); }

std::string YtRecorder::TextLine(int i, NumberFormat format) const {
    const YtSample& s = YtSamples[static_cast<size_t>(i)];
    const double cpv = scale.CountsPerVolt;
    std::string line = FormatF(s.TimeMs / 1000.0, format);
    if (ytchannel == ChannelA || ytchannel == ChannelAB) line += "\t" + FormatF(s.A / cpv, format);
    if (ytchannel == ChannelB || ytchannel == ChannelAB) line += "\t" + FormatF(s.B / cpv, format);
    return line;
}

std::vector<std::string> YtRecorder::TextLines(NumberFormat format) const {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(YtCount));
    for (int i = 0; i < YtCount; ++i) lines.push_back(TextLine(i, format));
    return lines;
}

} // namespace kelvara
