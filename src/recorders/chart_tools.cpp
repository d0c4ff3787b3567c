/*
 * Cursor, zoom and readout tools laid over a recorder's chart. Cursors are held as times and
 * become pixel columns only when drawn or searched for, while zooming and scrolling go the other
 * way, from pixels through the last drawn frame to new ranges for the diagram. The drawing
 * functions share the diagram's canvas and do nothing without one. They map through the plot
 * geometry that painting sets, and painting fills the whole canvas, so they have to run again
 * after each painting.
 */
#include "recorders/chart_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "paint/surface.h"
#include "recorders/diagram.h"

namespace kelvara {

// Hiding leaves the times alone, but showing again overwrites them: a range of 0 to 3 s gives
// cursors at 1 and 2 s.
void TimeCursors::Toggle(double xmin, double xmax) {
    shown = !shown;
    if (!shown) return;
    t[0] = xmin + (xmax - xmin) / 3;
    t[1] = xmin + (xmax - xmin) * 2 / 3;
    last = 1;
}

bool TimeCursors::KeepWithin(double xmin, double xmax) {
    const auto inside = [&](double v) { return v >= xmin && v <= xmax; };
    // One cursor outside is enough to move both, so their order and spacing start afresh.
    if (!shown || (inside(t[0]) && inside(t[1]))) return false;
    t[0] = xmin + (xmax - xmin) / 3;
    t[1] = xmin + (xmax - xmin) * 2 / 3;
    last = 1;
    return true;
}

void TimeCursors::Set(int cursor, double seconds) {
    // The mask keeps the index within the two entries for any int. It also turns the -1 of Near
    // into cursor 1, so callers must test for -1 first.
    t[cursor & 1] = seconds;
    last = cursor & 1;
}

int TimeCursors::Near(const TDiagram& diagram, int px, int grab) const {
    if (!shown) return -1;
    // Starting at grab + 1 lets the strict comparison accept a distance of exactly grab: with grab
    // 4, a cursor 4 pixels away is found and one 5 away is not.
    int best = -1, bestDistance = grab + 1;
    for (int i = 1; i >= 0; --i) { // the later one wins a tie: it is drawn on top
        const int d = std::abs(diagram.DataToPixelX(t[i]) - px);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

ChartView::Ranges ChartView::Current() const {
    return {diagram.Xmin(), diagram.Xmax(), diagram.Xdiv(), diagram.Ymin(),  diagram.Ymax(),
            diagram.Ydiv(), diagram.XLabels(), diagram.YLabels()};
}

// The inverse of DataToPixelX, without its rounding. With the plot at 50, 200 wide and showing 0
// to 10, pixel 100 gives 2.5. A plot without width divides by 1 instead of 0.
double ChartView::PixelToX(int px) const {
    const int w = diagram.PlotWidth > 0 ? diagram.PlotWidth : 1;
    return diagram.FrameXmin + (px - diagram.PlotLeft) * (diagram.FrameXmax - diagram.FrameXmin) / w;
}

double ChartView::PixelToY(int py) const {
    const int h = diagram.PlotHeight > 0 ? diagram.PlotHeight : 1;
    // Pixel rows grow downwards and values upwards, so the distance is taken from the plot's
    // bottom edge, which stands for FrameYmin.
    return diagram.FrameYmin + (diagram.PlotTop + diagram.PlotHeight - py) * (diagram.FrameYmax - diagram.FrameYmin) / h;
}

void ChartView::Show(double xmin, double xmax, double ymin, double ymax) {
    // Only the first change saves the recorder's ranges; saving on later ones would make Reset
    // return to a zoomed view.
    if (!zoomed) {
        own = Current();
        zoomed = true;
    }
    // Labels go before ranges, since SetRanges paints at once and both the axes and the clipping
    // depend on the label mode.
    if (axes == Axes::Both) diagram.SetLabels(AxisLabels::Fitted, AxisLabels::Fitted);
    else diagram.SetLabels(AxisLabels::FittedTime, own.ylabels);
    diagram.SetRanges(xmin, xmax, 0, ymin, ymax, axes == Axes::Both ? 0 : own.ydiv);
}

void ChartView::Zoom(int px, int py, double factor) {
    // Written this way round so that NaN is refused along with zero and negative factors.
    if (!(factor > 0)) return;
    const double x = PixelToX(px), y = PixelToY(py);
    // Both distances from x shrink alike, which keeps x at the same fraction of the width. For 0
    // to 10 with x = 4 and factor 0.5 the range becomes 2 to 7, and 4 still lies at 40 percent.
    const double xmin = x - (x - diagram.FrameXmin) * factor, xmax = x + (diagram.FrameXmax - x) * factor;
    double ymin = diagram.Ymin(), ymax = diagram.Ymax();
    if (axes == Axes::Both) {
        ymin = y - (y - diagram.FrameYmin) * factor;
        ymax = y + (diagram.FrameYmax - y) * factor;
    }
    // Below a millionth of the range the labels could no longer tell the grid lines apart.
    if (!(xmax - xmin > 1e-6 * std::max(1.0, std::fabs(xmin))) || !(ymax > ymin)) return;
    Show(xmin, xmax, ymin, ymax);
}

// The data follows the pointer: dragging 20 pixels right on a plot 200 wide showing 0 to 10 gives
// -1 to 9. The vertical sign is opposite because rows count downwards.
void ChartView::Scroll(int dx, int dy) {
    const double sx = dx * (diagram.FrameXmax - diagram.FrameXmin) / std::max(1, diagram.PlotWidth);
    double ymin = diagram.Ymin(), ymax = diagram.Ymax();
    if (axes == Axes::Both) {
        const double sy = dy * (diagram.FrameYmax - diagram.FrameYmin) / std::max(1, diagram.PlotHeight);
        ymin = diagram.FrameYmin + sy;
        ymax = diagram.FrameYmax + sy;
    }
    // A drag without effect must not reach Show, which would mark the chart as zoomed and change
    // its labels.
    if (dx == 0 && (axes == Axes::Time || dy == 0)) return;
    Show(diagram.FrameXmin - sx, diagram.FrameXmax - sx, ymin, ymax);
}

void ChartView::Reset() {
    // Until something was zoomed, own holds only zeros and must not be applied.
    if (!zoomed) return;
    zoomed = false;
    diagram.SetLabels(own.xlabels, own.ylabels);
    diagram.SetRanges(own.xmin, own.xmax, own.xdiv, own.ymin, own.ymax, own.ydiv);
}

TColor Dimmed(TColor pen, TColor background) {
    // The sum is formed as int, so two bytes cannot overflow; halves round down, 255 and 0 giving
    // 127.
    const auto mix = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b) / 2); };
    return Rgb(mix(RedOf(pen), RedOf(background)), mix(GreenOf(pen), GreenOf(background)),
               mix(BlueOf(pen), BlueOf(background)));
}

std::vector<std::string> TimeReadout(double t1, double t2, NumberFormat f) {
    const double dt = t2 - t1;
    std::string second = "dt = " + FormatFixed(dt, 3, f) + " s";
    // The sign is kept, so a second cursor left of the first gives a negative dt and frequency.
    // Equal times drop the inverse rather than divide by zero.
    if (dt != 0) second += "   1/dt = " + FormatFixed(1 / dt, 3, f) + " Hz";
    return {"t1 = " + FormatFixed(t1, 3, f) + " s   t2 = " + FormatFixed(t2, 3, f) + " s", second};
}

std::vector<std::string> VoltReadout(const char* name, double u1, double u2, const std::vector<double>& between,
                                     NumberFormat f) {
    const auto volts = [f](double v) { return FormatFixed(v, 2, f) + " V"; };
    std::vector<std::string> lines{std::string(name) + ": U1 = " + volts(u1) + "   U2 = " + volts(u2) +
                                   "   dU = " + volts(u2 - u1)};
    // An empty list has no minimum to dereference and no count to divide by.
    if (!between.empty()) {
        const auto [lo, hi] = std::minmax_element(between.begin(), between.end());
        double sum = 0;
        for (double v : between) sum += v;
        lines.push_back(std::string(name) + ": Min " + volts(*lo) + "   Max " + volts(*hi) + "   Mittel " +
                        volts(sum / static_cast<double>(between.size())));
    }
    return lines;
}

void ReadoutBox::MoveTo(int l, int t) {
    // Stored as given; Place limits a copy each time, so a box pushed inwards by a small plot
    // returns to its spot when the plot grows.
    left = l;
    top = t;
    moved = true; // kept inside the plot when placed
}

ReadoutBox::Rect ReadoutBox::Place(const TDiagram& d, int width, int height,
                                   const std::function<void(const std::function<void(double, double)>&)>& shownPoints,
                                   const std::vector<int>& cursorX) {
    constexpr int margin = 2;
    const int plotRight = d.PlotLeft + d.PlotWidth, plotBottom = d.PlotTop + d.PlotHeight;
    const auto at = [&](int l, int t) {
        // The left limit is applied last, so a box wider than the plot starts at its left edge and
        // runs over on the right.
        l = std::max(d.PlotLeft + margin, std::min(l, plotRight - margin - width));
        t = std::max(d.PlotTop + margin, std::min(t, plotBottom - margin - height));
        return Rect{l, t, l + width, t + height};
    };
    if (moved) return at(left, top);
    // The plot's far edges serve as positions here because at pulls the box back inside. The order
    // settles ties, top right first.
    std::vector<Rect> corners{at(plotRight, d.PlotTop), at(d.PlotLeft, d.PlotTop), at(plotRight, plotBottom),
                              at(d.PlotLeft, plotBottom)};
    // Beside each cursor as well, for cursors that stand in every corner.
    for (int x : cursorX)
        for (int t : {d.PlotTop, plotBottom}) {
            corners.push_back(at(x + margin + 1, t));
            corners.push_back(at(x - margin - width, t));
        }
    std::vector<long> covered(corners.size(), 0);
    // An empty function would throw when called; without points, all counts stay 0.
    if (shownPoints)
        shownPoints([&](double x, double y) {
            const int px = d.DataToPixelX(x), py = d.DataToPixelY(y);
            for (size_t i = 0; i < corners.size(); ++i) covered[i] += corners[i].Contains(px, py);
        });
    size_t best = 0;
    bool bestFree = false;
    for (size_t i = 0; i < corners.size(); ++i) {
        bool free = true;
        // The test reaches one column past the box on either side, so a cursor never touches its
        // border.
        for (int x : cursorX) free = free && !(x >= corners[i].left - 1 && x <= corners[i].right);
        // A free place before any hiding a cursor; then the fewest points; then the first.
        if ((free && !bestFree) || (free == bestFree && covered[i] < covered[best])) {
            best = i;
            bestFree = free;
        }
    }
    return corners[best];
}

void DrawReadout(TDiagram& diagram, const std::vector<std::string>& lines, ReadoutBox& box,
                 const std::function<void(const std::function<void(double, double)>&)>& shownPoints,
                 const std::vector<int>& cursorX) {
    Surface* c = diagram.GetCanvas();
    if (!c || lines.empty()) return;
    int width = 0;
    for (const auto& l : lines) width = std::max(width, c->TextWidth(l));
    const int lh = c->TextHeight("W");
    const int pad = 3;
    const ReadoutBox::Rect r =
        box.Place(diagram, width + 2 * pad, lh * static_cast<int>(lines.size()) + 2 * pad, shownPoints, cursorX);
    box.SetDrawn(r);
    // Translucent, so that what lies below still shows through.
    constexpr int kOpacity = 70;
    c->SetBrushColor(diagram.Color());
    c->FillRectTranslucent(r.left, r.top, r.right, r.bottom, kOpacity);
    c->SetPenColor(diagram.ColorText());
    // Right and bottom are exclusive, hence the - 1. Each side starts where the one before ended,
    // which closes the corners even if a line omits its last pixel.
    c->Line(r.left, r.top, r.right - 1, r.top);
    c->Line(r.right - 1, r.top, r.right - 1, r.bottom - 1);
    c->Line(r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
    c->Line(r.left, r.bottom - 1, r.left, r.top);
    c->SetFontColor(diagram.ColorText());
    c->SetTextAlign(HAlign::Left, VAlign::Top);
    c->SetTextOpaque(false);
    for (size_t i = 0; i < lines.size(); ++i) c->Text(r.left + pad, r.top + pad + lh * static_cast<int>(i), lines[i]);
    // The canvas is shared, so opaque text is switched back on for later drawings such as
    // DrawPlotStatus, which does not set it.
    c->SetTextOpaque(true);
}

void DrawReadMark(TDiagram& diagram, double x, double y) {
    Surface* c = diagram.GetCanvas();
    if (!c) return;
    constexpr int s = 4; // as far out as the cursor's diamond, so that both show
    const int px = diagram.DataToPixelX(x), py = diagram.DataToPixelY(y);
    c->SetPenColor(diagram.ColorText());
    c->Line(px - s, py - s, px + s, py - s);
    c->Line(px + s, py - s, px + s, py + s);
    c->Line(px + s, py + s, px - s, py + s);
    c->Line(px - s, py + s, px - s, py - s);
}

void DrawTimeCursors(TDiagram& diagram, const TimeCursors& cursors, TColor color) {
    Surface* c = diagram.GetCanvas();
    if (!c || !cursors.Shown()) return;
    c->SetPenColor(color);
    for (int i = 0; i < 2; ++i) {
        const int x = diagram.DataToPixelX(cursors.At(i));
        // Skips just this cursor, as the other may still be in view. The right edge counts as
        // inside, being the column of FrameXmax.
        if (x < diagram.PlotLeft || x > diagram.PlotLeft + diagram.PlotWidth) continue;
        c->Line(x, diagram.PlotTop, x, diagram.PlotTop + diagram.PlotHeight);
    }
}

void DrawTimeMark(TDiagram& diagram, double seconds, TColor color) {
    Surface* c = diagram.GetCanvas();
    if (!c) return;
    const int x = diagram.DataToPixelX(seconds);
    if (x < diagram.PlotLeft || x > diagram.PlotLeft + diagram.PlotWidth) return;
    c->SetPenColor(color);
    c->Line(x, diagram.PlotTop, x, diagram.PlotTop + diagram.PlotHeight);
}

void DrawPointMark(TDiagram& diagram, double x, double y, TColor color) {
    Surface* c = diagram.GetCanvas();
    if (!c) return;
    // The arms reach 6 pixels out, past the 4 of the read mark, so both can be seen on the same
    // point.
    constexpr int s = 6;
    const int px = diagram.DataToPixelX(x), py = diagram.DataToPixelY(y);
    c->SetPenColor(color);
    c->Line(px - s, py - s, px + s, py + s);
    c->Line(px - s, py + s, px + s, py - s);
}

void DrawPlotStatus(TDiagram& diagram, const std::string& text) {
    Surface* c = diagram.GetCanvas();
    if (!c) return;
    c->SetBrushColor(diagram.Color());
    c->SetFontColor(diagram.ColorText());
    c->SetTextAlign(HAlign::Center, VAlign::Top);
    c->Text(diagram.PlotLeft + diagram.PlotWidth / 2, diagram.PlotTop + diagram.PlotHeight / 2, text);
}

} // namespace kelvara
