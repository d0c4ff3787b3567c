#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "paint/color.h"
#include "recorders/chart_tools.h"
#include "recorders/color_selector.h"

namespace kelvara {

class Device;
class RecorderSwitch;
class RecorderTimer;
class TDiagram;
struct VoltageScale;

// One stored point of the X-Y recorder: inputs A and B, then two bytes that stay 0.
struct XyPoint {
    uint8_t A = 0, B = 0;
    uint8_t Unused1 = 0, Unused2 = 0;
};
static_assert(sizeof(XyPoint) == 4);

// The X-Y recorder: input B against input A. Its timer runs for the whole life of the
// window; every tick shows both voltages and moves an exclusive-or cursor, and while the
// switch is on every changed point is stored and joined to the previous one.
class XyRecorder {
public:
    static constexpr int XyBufferPoints = 16384;
    static constexpr int XyCountLimit = 8191;
    static constexpr int GaugeMax = 8192;
    // Entries of xytime.
    static constexpr int IntervalOf[] = {10, 100, 1000, 5000, 60000};
    static constexpr int DefaultInterval = 100;

    // Enables the timer at the default interval: it ticks from creation on. The voltage
    // panels show their numbers in panelNumbers, the user's format.
    XyRecorder(Device& device, const VoltageScale& scale, TDiagram& diagram, RecorderTimer& timer,
               RecorderSwitch& xyswitch, NumberFormat panelNumbers);
    XyRecorder(const XyRecorder&) = delete;
    XyRecorder& operator=(const XyRecorder&) = delete;

    // Gives the chart the settings of the window layout and makes the recorder its painter.
    static void ApplyLayout(TDiagram& diagram);

    // --- state ---
    std::vector<XyPoint> XyPoints; // XyBufferPoints slots, zero-filled at creation
    int XyCount = 0;
    // The points the box gave before it was lost during this recording; -1: not lost.
    int LostAt = -1;
    // "Box verloren nach N Punkten" once the box was lost, else empty.
    std::string LossNote() const;
    // The box went during a recording (seen here or by another poller).
    void MarkBoxLost();
    TColor XyPenColor = clYellow;
    double XyLastA = -1.0, XyLastB = -1.0;

    // --- what the page's small controls show ---
    std::string StatusText[2] = {"5,00", "5,00"}; // the panels of StatusBar2
    int GaugeMaxValue = 100;
    int GaugeProgress = 0;

    // --- the choices as the controls show them ---
    int xytime = 1;
    int xycolorsel = 0;

    // --- calls out ---
    std::function<int(int channel)> ReadAnalogInput;
    std::function<void()> NoHardClick;
    std::function<void()> OnStatusText;
    std::function<void()> OnGauge;
    // A point was kept; the command line prints it at once.
    std::function<void(int index)> OnPointKept;

    // --- handlers ---
    void xytimerTimer();
    void xytimeChange(int entry); // -1: no entry chosen
    void xyswitchOn();
    void xydiagramPainted();
    // Returns the colour the picker is to show for the chosen element.
    TColor xycolorselChange(int entry) { return colors.Choose(xycolorsel, entry); }
    void colorxyChange(TColor c) { colors.Change(xycolorsel, c); }

    // The text copy: one line per stored point; empty when none is stored. Numbers in the
    // given format: the user's, for the clipboard and the terminal.
    std::vector<std::string> TextLines(NumberFormat format) const;
    std::string TextLine(int index, NumberFormat format) const;

    const ColorSelector& Colors() const { return colors; }
    TDiagram& Chart() { return diagram; }

    // --- reading values off the chart ---
    ChartView View; // zoom and scroll of both axes; the switch going on resets it
    References<XyPoint> Refs; // earlier recordings, drawn dimmed under the current one
    void KeepReference();
    void ClearReferences();
    // The point readout: U1 and U2 of the kept point nearest the mouse.
    bool PointReadout = false;
    ReadoutBox Readout;
    int PointIndex = -1;
    NumberFormat ReadoutNumbers; // the user's, given by the host
    void TogglePointReadout();
    // The mouse at this pixel: the readout follows the nearest kept point.
    void PointAt(int px, int py);
    std::vector<std::string> PointReadoutLines(NumberFormat format) const;
    // Lines a host adds below the readout (the slope and area of a fit's host).
    std::function<std::vector<std::string>()> MoreReadout;

private:
    void SetPenMode(bool exclusiveOr);
    void SetGauge(int max, int progress);

    const VoltageScale& scale;
    const NumberFormat panelNumbers;
    TDiagram& diagram;
    RecorderTimer& timer;
    RecorderSwitch& xyswitch;
    ColorSelector colors;
};

} // namespace kelvara
