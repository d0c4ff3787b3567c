#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "paint/color.h"
#include "paint/surface.h"
#include "recorders/diagram.h"

namespace kelvara {

// Two vertical cursors at times of a chart (seconds). Hidden until shown; they keep their
// times through repaints and changes of the time base or the channels.
class TimeCursors {
public:
    bool Shown() const { return shown; }
    // Shows them at a third and two thirds of [xmin, xmax], or hides them.
    void Toggle(double xmin, double xmax);
    // Shown cursors that left [xmin, xmax] go back to its thirds; true when they moved.
    bool KeepWithin(double xmin, double xmax);
    double At(int cursor) const { return t[cursor & 1]; }
    // Places one and makes it the one last touched.
    void Set(int cursor, double seconds);
    int LastTouched() const { return last; }
    void Step(double seconds) { Set(last, t[last] + seconds); }
    // The cursor drawn within grab pixels of px on the chart's last frame, else -1.
    int Near(const TDiagram& diagram, int px, int grab = 4) const;

private:
    bool shown = false;
    double t[2] = {0, 0};
    int last = 1;
};

// What the user does to a chart's ranges while nothing is recording: zoom around a point
// with the wheel, scroll by dragging, back to the recorder's own ranges. Only the
// drawing changes. A zoomed axis labels its range with round steps.
class ChartView {
public:
    enum class Axes { Time, Both };
    ChartView(TDiagram& diagram, Axes axes) : diagram(diagram), axes(axes) {}

    bool Zoomed() const { return zoomed; }
    // factor < 1 zooms in, > 1 out; the data under pixel (px, py) stays where it is.
    void Zoom(int px, int py, double factor);
    // Moves the drawing by a drag of (dx, dy) pixels.
    void Scroll(int dx, int dy);
    void Reset();

    double PixelToX(int px) const;
    double PixelToY(int py) const;

private:
    struct Ranges {
        double xmin, xmax, xdiv, ymin, ymax, ydiv;
        AxisLabels xlabels, ylabels;
    };
    Ranges Current() const;
    void Show(double xmin, double xmax, double ymin, double ymax);

    TDiagram& diagram;
    const Axes axes;
    bool zoomed = false;
    Ranges own{};
};

// Half-way from the pen to the background: how earlier sweeps are drawn under the new.
TColor Dimmed(TColor pen, TColor background);

// Up to five earlier sweeps (or point lists), newest last.
template <class S>
class References {
public:
    static constexpr int Max = 5;
    void Keep(const std::vector<S>& samples, int count) {
        if (count <= 0) return;
        if (static_cast<int>(kept.size()) == Max) kept.erase(kept.begin());
        kept.emplace_back(samples.begin(), samples.begin() + count);
    }
    void Clear() { kept.clear(); }
    const std::vector<std::vector<S>>& All() const { return kept; }

private:
    std::vector<std::vector<S>> kept;
};

// The kept sample nearest to a time, among the first count (times ascending); -1 for none.
template <class S>
int NearestSample(const std::vector<S>& samples, int count, double seconds) {
    if (count <= 0) return -1;
    const double ms = seconds * 1000.0;
    int lo = 0, hi = count - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (samples[static_cast<size_t>(mid)].TimeMs < ms) lo = mid + 1;
        else hi = mid;
    }
    if (lo > 0 && ms - samples[static_cast<size_t>(lo - 1)].TimeMs <= samples[static_cast<size_t>(lo)].TimeMs - ms)
        return lo - 1;
    return lo;
}

// A curve through count points (point(i) gives x and y in data units, x ascending) as one
// vertical stroke per pixel column where the points are denser than the pixels, from the
// lowest to the highest place the curve passes there; plain lines where they are not.
// What an earlier sweep looks like, at a fraction of the lines.
template <class Point>
void DrawColumns(TDiagram& diagram, TColor color, int count, Point point) {
    Surface* c = diagram.GetCanvas();
    if (!c || count < 2) return;
    c->SetPenColor(color);
    int column = 0, lo = 0, hi = 0, lastY = 0;
    for (int i = 0; i < count; ++i) {
        const auto [x, y] = point(i);
        const int px = diagram.DataToPixelX(x), py = diagram.DataToPixelY(y);
        if (i > 0 && px == column) {
            lo = std::min(lo, py);
            hi = std::max(hi, py);
        } else if (i > 0 && (px - column > 1 || column - px > 1)) {
            c->Line(column, lo, column, hi + 1);
            c->Line(column, lastY, px, py);
            column = px;
            lo = hi = py;
        } else {
            if (i > 0) c->Line(column, lo, column, hi + 1);
            column = px;
            lo = i > 0 ? std::min(lastY, py) : py;
            hi = i > 0 ? std::max(lastY, py) : py;
        }
        lastY = py;
    }
    c->Line(column, lo, column, hi + 1);
}

// The first lines of every time readout: the cursor times, their distance and its inverse.
std::vector<std::string> TimeReadout(double t1, double t2, NumberFormat format);
// "name: U1 = ... V  U2 = ... V  dU = ... V", then minimum, maximum and mean of the
// volts between the cursors (none when no sample lies there).
std::vector<std::string> VoltReadout(const char* name, double u1, double u2, const std::vector<double>& between,
                                     NumberFormat format);

// Where a readout box stands over the plot. At first, and again after Reset, in the
// corner of the plot where it covers the fewest of the points shown and no cursor; once
// the user moved it, where it was put (kept inside the plot).
class ReadoutBox {
public:
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
        bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };
    // Where the last drawing put it; empty before.
    const Rect& Drawn() const { return drawn; }
    // Put by the user with its top left corner at this pixel.
    void MoveTo(int left, int top);
    void Reset() { moved = false; }
    bool Moved() const { return moved; }

    // Chooses the place of a box of width x height on the diagram's plot.
    // shownPoints calls its argument with every point drawn (data units); cursorX are
    // the pixel columns of vertical cursors, which the box must leave free.
    Rect Place(const TDiagram& diagram, int width, int height,
               const std::function<void(const std::function<void(double, double)>&)>& shownPoints,
               const std::vector<int>& cursorX);
    void SetDrawn(const Rect& r) { drawn = r; }

private:
    bool moved = false;
    int left = 0, top = 0; // from the plot's top left, once moved
    Rect drawn;
};

// Lines of text in a translucent box over the plot, in the chart's colours, placed by box.
void DrawReadout(TDiagram& diagram, const std::vector<std::string>& lines, ReadoutBox& box,
                 const std::function<void(const std::function<void(double, double)>&)>& shownPoints = {},
                 const std::vector<int>& cursorX = {});
// A square around the point (data units) that a readout reads, in the chart's text colour.
void DrawReadMark(TDiagram& diagram, double x, double y);
// The two cursors as vertical lines over the plot.
void DrawTimeCursors(TDiagram& diagram, const TimeCursors& cursors, TColor color);
// A line of status text in the middle of the plot.
void DrawPlotStatus(TDiagram& diagram, const std::string& text);
// A vertical line across the plot at this time (seconds), where it is in view.
void DrawTimeMark(TDiagram& diagram, double seconds, TColor color);
// The point where an X-Y recording lost its box: a cross, apart from the readout's square.
void DrawPointMark(TDiagram& diagram, double x, double y, TColor color);

} // namespace kelvara
