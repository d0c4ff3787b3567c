/*
 * Records one voltage against another as a curve and shows the present pair as a moving marker.
 * The timer runs from construction on: each tick reads both inputs and moves the marker, but a
 * point is kept only while the switch is on and the pair has changed. Points are held as raw
 * counts and turned into volts whenever they are drawn, copied or read out. Ticks draw straight
 * onto the chart, and a painting rebuilds the same picture from the kept points, so the two must
 * agree.
 */
#include "recorders/xy_recorder.h"

#include "hardware/device.h"
#include "paint/surface.h"
#include "recorders/chart_layout.h"
#include "recorders/diagram.h"
#include "recorders/kept.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/text_copy.h"
#include "recorders/voltage_scale.h"

namespace kelvara {

XyRecorder::XyRecorder(Device& dev, const VoltageScale& s, TDiagram& d, RecorderTimer& t, RecorderSwitch& sw,
                       NumberFormat panels)
    : XyPoints(XyBufferPoints), View(d, ChartView::Axes::Both), scale(s), panelNumbers(panels), diagram(d), timer(t), xyswitch(sw),
      colors(d, t,
             {{"Hintergrund", ColorSelector::Target::Background},
              {"Punkt", ColorSelector::Target::Point},
              {"Stift", ColorSelector::Target::Pen, &XyPenColor},
              {"Gitter", ColorSelector::Target::Grid},
              {"Schrift", ColorSelector::Target::Text}}) {
    // The lambda holds a reference, so the device has to outlive this recorder unless
    // ReadAnalogInput is replaced.
    ReadAnalogInput = [&dev](int channel) { return dev.ReadAnalogInput(channel); };
    diagram.OnPainted = [this](TDiagram&) { xydiagramPainted(); };
    timer.SetInterval(DefaultInterval);
    timer.Enable();
}

void XyRecorder::ApplyLayout(TDiagram& d) {
    ApplyChartLayout(d, {clSilver, clYellow, clLime, "U1 in Volt", "U2 in Volt", 5, 5, 0});
}

void XyRecorder::SetPenMode(bool exclusiveOr) {
    // Without a canvas the mode stays as it is.
    if (Surface* canvas = diagram.GetCanvas()) canvas->SetPenMode(exclusiveOr ? PenMode::Xor : PenMode::Copy);
}

void XyRecorder::SetGauge(int max, int progress) {
    GaugeMaxValue = max;
    GaugeProgress = progress;
    if (OnGauge) OnGauge();
}

void XyRecorder::xytimerTimer() {
    const int a = ReadAnalogInput(1);
    // After a failed first channel the second is not read; one failure discards the whole pair,
    // and the marker stays where it was.
    const int b = a < 0 ? -1 : ReadAnalogInput(2);
    if (b < 0) {
        // What comes after is the simulation's: the recording says where the box ended.
        MarkBoxLost();
        if (NoHardClick) NoHardClick();
        return;
    }
    const double cpv = scale.CountsPerVolt;
    const double ua = a / cpv;
    const double ub = b / cpv;
    StatusText[0] = FormatF(ua, panelNumbers);
    StatusText[1] = FormatF(ub, panelNumbers);
    if (OnStatusText) OnStatusText();

    // The marker is drawn in exclusive-or and the curve in copy mode, so the mode changes around
    // the line below and has to end as copy.
    SetPenMode(true);
    // Drawing the marker again in exclusive-or restores what was under it.
    if (XyLastA >= 0) diagram.DrawPoint(XyLastA, XyLastB);

    // An unchanged pair adds no point, so holding the inputs still does not fill the buffer. A
    // painting sets XyLastA to -1, which makes the next reading count as changed.
    if ((ua != XyLastA || ub != XyLastB) && xyswitch.StateOn()) {
        const int n = XyCount;
        XyPoints[static_cast<size_t>(n)] = {Kept(a), Kept(b), 0, 0};
        if (n > 0) {
            const XyPoint& p = XyPoints[static_cast<size_t>(n - 1)];
            diagram.SetColorLine(XyPenColor);
            SetPenMode(false);
            diagram.DrawLine(p.A / cpv, p.B / cpv, ua, ub);
            SetPenMode(true);
        }
        // XyCount can reach XyCountLimit - 1 at most; the next changed pair takes the other branch
        // and switches the recording off.
        if (n < XyCountLimit - 1) {
            SetGauge(GaugeMaxValue, n);
            XyCount = n + 1;
            if (OnPointKept) OnPointKept(n);
        } else {
            // The buffer has room to spare: the point is stored and drawn, but not counted.
            xyswitch.SetStateOn(false);
        }
    }

    diagram.DrawPoint(ua, ub);
    SetPenMode(false);
    XyLastA = ua;
    XyLastB = ub;
}

void XyRecorder::xytimeChange(int entry) {
    xytime = entry;
    // An entry outside the table is still remembered in xytime, but the timer gets the default
    // interval.
    const bool known = entry >= 0 && entry < static_cast<int>(std::size(IntervalOf));
    timer.SetInterval(known ? IntervalOf[entry] : DefaultInterval);
}

// Starts a new recording over the old one by setting the count to 0; the points themselves are not
// erased. The timer needs no start because it is already running, and the references stay for
// comparison.
void XyRecorder::xyswitchOn() {
    XyCount = 0;
    LostAt = -1;
    PointIndex = -1;
    View.Reset();
    diagram.Invalidate();
    SetGauge(GaugeMax, 0);
}

void XyRecorder::xydiagramPainted() {
    // The scale is taken at each painting, so a change from 51 to 102 counts per volt redraws all
    // kept points at half their former volts.
    const double cpv = scale.CountsPerVolt;
    // References come first, in a dimmed pen color, so that the current curve lies on top of them.
    diagram.SetColorLine(Dimmed(XyPenColor, diagram.Color()));
    for (const auto& ref : Refs.All())
        for (size_t i = 1; i < ref.size(); ++i)
            diagram.DrawLine(ref[i - 1].A / cpv, ref[i - 1].B / cpv, ref[i].A / cpv, ref[i].B / cpv);
    for (int i = 1; i < XyCount; ++i) {
        const XyPoint& p = XyPoints[static_cast<size_t>(i - 1)];
        const XyPoint& q = XyPoints[static_cast<size_t>(i)];
        diagram.SetColorLine(XyPenColor);
        diagram.DrawLine(p.A / cpv, p.B / cpv, q.A / cpv, q.B / cpv);
    }
    const std::string loss = LossNote();
    // LostAt is the number of points kept before the loss, so the last one from the box is in slot
    // LostAt - 1. With LostAt 0 there is no such point, and only the note appears.
    if (LostAt > 0 && LostAt <= XyCount) {
        const XyPoint& last = XyPoints[static_cast<size_t>(LostAt - 1)];
        DrawPointMark(diagram, last.A / cpv, last.B / cpv, diagram.ColorText());
    }
    if (PointReadout || !loss.empty()) {
        if (PointReadout && PointIndex >= 0 && PointIndex < XyCount) {
            const XyPoint& p = XyPoints[static_cast<size_t>(PointIndex)];
            DrawReadMark(diagram, p.A / cpv, p.B / cpv);
        }
        std::vector<std::string> lines;
        if (PointReadout) {
            lines = PointReadoutLines(ReadoutNumbers);
            if (MoreReadout)
                for (std::string& l : MoreReadout()) lines.push_back(std::move(l));
        }
        if (!loss.empty()) lines.push_back(loss);
        // Only the current recording's points are passed on for placing the readout; the
        // references are not considered.
        DrawReadout(diagram, lines, Readout,
                    [this, cpv](const std::function<void(double, double)>& f) {
                        for (int i = 0; i < XyCount; ++i)
                            f(XyPoints[static_cast<size_t>(i)].A / cpv, XyPoints[static_cast<size_t>(i)].B / cpv);
                    });
    }
    // The painting wiped the cursor: the next tick must not erase it again.
    XyLastA = -1.0;
}

void XyRecorder::MarkBoxLost() {
    // Only the first loss of a running recording counts; xyswitchOn clears it for the next one.
    if (!xyswitch.StateOn() || LostAt >= 0) return;
    LostAt = XyCount;
    diagram.Invalidate();
}

std::string XyRecorder::LossNote() const {
    if (LostAt < 0) return {};
    return "Box verloren nach " + std::to_string(LostAt) + (LostAt == 1 ? " Punkt" : " Punkten");
}

void XyRecorder::KeepReference() {
    Refs.Keep(XyPoints, XyCount);
    diagram.Invalidate();
}

void XyRecorder::ClearReferences() {
    Refs.Clear();
    diagram.Invalidate();
}

void XyRecorder::TogglePointReadout() {
    PointReadout = !PointReadout;
    // No point is selected after a toggle, so the readout shows dashes until PointAt picks one.
    PointIndex = -1;
    diagram.Invalidate();
}

// Selects the kept point nearest to the given pixel. Distance is measured in pixels, so it follows
// the present zoom and what the user sees; squares are enough for comparing, such as 3 and 4
// pixels giving 25. On a tie the earlier point stays, and without points the result is -1.
void XyRecorder::PointAt(int px, int py) {
    if (!PointReadout) return;
    const double cpv = scale.CountsPerVolt;
    int best = -1;
    long long bestDistance = 0;
    for (int i = 0; i < XyCount; ++i) {
        const XyPoint& p = XyPoints[static_cast<size_t>(i)];
        const long long dx = diagram.DataToPixelX(p.A / cpv) - px, dy = diagram.DataToPixelY(p.B / cpv) - py;
        if (best < 0 || dx * dx + dy * dy < bestDistance) {
            best = i;
            bestDistance = dx * dx + dy * dy;
        }
    }
    // Moving the pointer near the same point causes no repainting.
    if (best == PointIndex) return;
    PointIndex = best;
    diagram.Invalidate();
}

std::vector<std::string> XyRecorder::PointReadoutLines(NumberFormat format) const {
    if (PointIndex < 0 || PointIndex >= XyCount) return {"U1 = -   U2 = -"};
    const XyPoint& p = XyPoints[static_cast<size_t>(PointIndex)];
    const double cpv = scale.CountsPerVolt;
    return {"U1 = " + FormatFixed(p.A / cpv, 2, format) + " V   U2 = " + FormatFixed(p.B / cpv, 2, format) + " V"};
}

// The index is not checked here; callers pass 0 to XyCount - 1, as TextLines does. The tab puts
// the two voltages into separate columns when pasted into a table.
std::string XyRecorder::TextLine(int i, NumberFormat format) const {
    const XyPoint& p = XyPoints[static_cast<size_t>(i)];
    const double cpv = scale.CountsPerVolt;
    return FormatF(p.A / cpv, format) + "\t" + FormatF(p.B / cpv, format);
}

std::vector<std::string> XyRecorder::TextLines(NumberFormat format) const {
    return KeptLines(XyCount, [this, format](int i) { return TextLine(i, format); });
}

} // namespace kelvara
