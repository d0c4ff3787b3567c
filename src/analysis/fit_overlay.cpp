/*
 * Keeps the fits of a chart and paints them with their readouts. Paint draws the curves first and
 * the text box after them, so the box lies on top, with each line of text in the colour of its
 * curve. DrawFitCurve works in pixel columns: it turns a column into x, evaluates the model, turns
 * y into a pixel row and clips each segment to the plot.
 */
#include "analysis/fit_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "paint/surface.h"

namespace kelvara {

namespace {

// The sum of the three channel differences, from 0 to 765. Orange and red among the candidates
// below are 0 + 96 + 64 = 160 apart.
int Distance(TColor a, TColor b) {
    return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) + std::abs(BlueOf(a) - BlueOf(b));
}

struct Plot {
    double left, top, right, bottom;
};

// Liang–Barsky: the part of the segment inside the plot, or false.
bool Clip(const Plot& p, double& x1, double& y1, double& x2, double& y2) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double q[4] = {x1 - p.left, p.right - x1, y1 - p.top, p.bottom - y1};
    const double d[4] = {-dx, dx, -dy, dy};
    for (int i = 0; i < 4; ++i) {
        if (d[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        // Edge i allows the points x1 + t·dx, y1 + t·dy with t·d[i] <= q[i]. A negative d[i] means
        // the segment enters there and raises t0, a positive one means it leaves and lowers t1.
        // With the left edge at 0 and x running from −50 to 50, t is −50 / −100 = 0.5, so the
        // first half is cut. A segment parallel to an edge (d[i] == 0) is judged by its position
        // alone, which also avoids a division by zero.
        const double t = q[i] / d[i];
        if (d[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The end is moved first because it is computed from the start, which must still be the old
    // one.
    x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
    x1 = x1 + t0 * dx, y1 = y1 + t0 * dy;
    return true;
}

} // namespace

void ChartFits::Set(const ChartFit& fit) {
    for (ChartFit& f : fits)
        if (f.Channel == fit.Channel) {
            // Overwriting in place keeps the fit's position, so a refitted channel doesn't become
            // the newest; the front of the vector is still the first to go.
            f = fit;
            return;
        }
    if (static_cast<int>(fits.size()) == Max) fits.erase(fits.begin());
    fits.push_back(fit);
}

TColor FitColor(const std::vector<TColor>& taken) {
    // Magenta, cyan, orange, white, red, light blue.
    static const TColor candidates[] = {Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 160, 0),
                                        Rgb(255, 255, 255), Rgb(255, 64, 64), Rgb(128, 160, 255)};
    for (TColor c : candidates)
        if (std::all_of(taken.begin(), taken.end(), [c](TColor t) { return Distance(c, t) > 120; })) return c;
    // When each candidate is too near a taken colour, magenta is used all the same, so a caller
    // always gets a colour.
    return candidates[0];
}

void DrawFitCurve(TDiagram& d, const FitResult& fit, TColor color) {
    Surface* c = d.GetCanvas();
    if (!c || fit.Parameters.empty() || d.PlotWidth <= 0 || d.PlotHeight <= 0) return;
    const double xspan = d.FrameXmax - d.FrameXmin, yspan = d.FrameYmax - d.FrameYmin;
    // Written as negations so that a NaN span is turned away as well as an empty or reversed one.
    if (!(xspan > 0) || !(yspan > 0)) return;
    std::vector<double> p;
    for (const FittedParameter& q : fit.Parameters) p.push_back(q.Value);
    const Plot plot{static_cast<double>(d.PlotLeft), static_cast<double>(d.PlotTop),
                    static_cast<double>(d.PlotLeft + d.PlotWidth), static_cast<double>(d.PlotTop + d.PlotHeight)};
    const auto px = [&](double x) { return d.PlotLeft + d.PlotWidth * ((x - d.FrameXmin) / xspan); };
    const auto py = [&](double y) { return d.PlotTop + d.PlotHeight - d.PlotHeight * ((y - d.FrameYmin) / yspan); };
    const double from = std::max(px(fit.From), plot.left), to = std::min(px(fit.To), plot.right);
    if (!(to > from)) return;
    c->SetPenColor(color);
    c->SetPenWidth(1);
    const auto at = [&](double column) {
        const double x = d.FrameXmin + (column - d.PlotLeft) * xspan / d.PlotWidth;
        return py(Evaluate(fit.Model, p, x));
    };
    double x0 = from, y0 = at(from);
    // The first step ends at the next whole column and the later ones are one pixel wide: from
    // 10.4 the ends are 11, 12 and so on, with the last cut to "to". Each end serves as the next
    // start, so the model is evaluated once per step.
    for (double x1 = std::min(std::floor(from) + 1, to); x0 < to; x1 = std::min(x1 + 1, to)) {
        const double y1 = at(x1);
        double a = x0, b = y0, e = x1, f = y1;
        // An infinite or NaN y drops only the segments it touches. Clip and lround can't give a
        // usable pixel for it.
        if (std::isfinite(b) && std::isfinite(f) && Clip(plot, a, b, e, f))
            c->Line(static_cast<int>(std::lround(a)), static_cast<int>(std::lround(b)),
                    static_cast<int>(std::lround(e)), static_cast<int>(std::lround(f)));
        x0 = x1, y0 = y1;
    }
}

std::vector<std::string> WrappedReadout(Surface& s, const std::string& readout, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t from = 0;
    while (from <= readout.size()) {
        size_t at = readout.find("; ", from);
        const std::string part = readout.substr(from, at == std::string::npos ? std::string::npos : at - from);
        const std::string joined = line.empty() ? part : line + "; " + part;
        // A part is moved to a new line only when the current one has text, so a part wider than
        // the box gets a line of its own. "A; B; C" with no room for C becomes "A; B;" and "  C".
        if (!line.empty() && s.TextWidthUtf8(joined) > width) {
            lines.push_back(line + ";");
            line = "  " + part;
        } else {
            line = joined;
        }
        if (at == std::string::npos) break;
        from = at + 2;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void ChartFits::Paint(TDiagram& d, const FitUnits& units, NumberFormat format, bool nameChannels) const {
    Surface* c = d.GetCanvas();
    if (!c || fits.empty()) return;
    for (const ChartFit& f : fits) DrawFitCurve(d, f.Result, f.Color);

    const int pad = 3, lh = c->TextHeight("W");
    std::vector<std::pair<std::string, TColor>> lines;
    for (const ChartFit& f : fits) {
        std::string text = FitReadout(f.Result, units, format);
        if (nameChannels) text = std::string(1, f.Channel) + ": " + text;
        // The 4 is the box's distance of 2 pixels from both sides of the plot, and the pad is
        // taken off twice: a plot 300 wide leaves 290 for text.
        for (const std::string& l : WrappedReadout(*c, text, d.PlotWidth - 4 - 2 * pad)) lines.emplace_back(l, f.Color);
    }
    int width = 0;
    for (const auto& l : lines) width = std::max(width, c->TextWidthUtf8(l.first));
    const int left = d.PlotLeft + 2, bottom = d.PlotTop + d.PlotHeight - 2;
    // The box stands on its bottom edge and grows upwards: two lines of 16 pixels make it 2·16 +
    // 2·3 = 38 high.
    const int top = bottom - lh * static_cast<int>(lines.size()) - 2 * pad;
    c->SetPenColor(d.ColorText());
    c->SetBrushColor(d.Color());
    c->Rectangle(left, top, left + width + 2 * pad, bottom);
    c->SetTextAlign(HAlign::Left, VAlign::Top);
    for (size_t i = 0; i < lines.size(); ++i) {
        c->SetFontColor(lines[i].second);
        c->TextUtf8(left + pad, top + pad + lh * static_cast<int>(i), lines[i].first);
    }
}

} // namespace kelvara
