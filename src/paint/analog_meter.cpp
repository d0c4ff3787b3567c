/*
 * Draws a needle meter from a few settings, keeping neither pixels nor layout: Measure derives the
 * geometry afresh for each painting step. Apart from SetBounds, which stores the size without a
 * repaint, setters that change something call back the host, which then calls the painting
 * methods. Dial, needle and band are separate steps and must run in that order, as the needle's
 * pivot lies below the dial and the band covers its foot.
 */
#include "paint/analog_meter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace kelvara {

// The parity of the floor decides a tie: 2.5 gives 2, 3.5 gives 4, and -2.5, whose floor is -3,
// gives -2.
int RoundHalfEven(double x) {
    const double lower = std::floor(x);
    const double diff = x - lower;
    double r;
    if (diff < 0.5) r = lower;
    else if (diff > 0.5) r = lower + 1.0;
    else r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    return static_cast<int>(r);
}

TAnal::TAnal() = default;

void TAnal::SetBounds(int w, int h) {
    width = w;
    height = h;
}

void TAnal::Repaint() {
    if (OnRepaint) OnRepaint();
}

void TAnal::SetBKColor(TColor c) {
    if (c == bkColor) return;
    bkColor = c;
    Repaint();
}

void TAnal::SetBBColor(TColor c) {
    if (c == bbColor) return;
    bbColor = c;
    Repaint();
}

void TAnal::SetNeedleColor(TColor c) {
    if (c == needleColor) return;
    needleColor = c;
    Repaint();
}

// The value is not held to 0..max; one above max turns the needle past the right end of the scale.
void TAnal::SetValue(int32_t v) {
    if (v == value) return;
    value = v;
    if (OnValueRepaint) OnValueRepaint();
    else Repaint();
}

void TAnal::SetMax(int32_t m) {
    if (m == max || m <= 1) return;
    max = m;
    Repaint();
}

void TAnal::SetMinor(int32_t m) {
    if (m == minor || m < 0 || m > 10) return;
    minor = m;
    Repaint();
}

void TAnal::SetScale(const std::string& s) {
    if (s == scale || s.size() <= 2) return;
    scale = s;
    Repaint();
}

void TAnal::SetCaption(const std::string& c) {
    if (c == caption) return;
    caption = c;
    Repaint();
}

void TAnal::SetBandVolts(double countsPerVolt, char decimalSeparator) {
    if (countsPerVolt < 0.0) countsPerVolt = 0.0;
    if (countsPerVolt == bandCountsPerVolt && decimalSeparator == bandSeparator) return;
    bandCountsPerVolt = countsPerVolt;
    bandSeparator = decimalSeparator;
    Repaint();
}

std::string TAnal::VoltText() const { return VoltTextOf(value); }

std::string TAnal::VoltTextOf(int32_t v) const {
    if (bandCountsPerVolt <= 0.0) return {};
    char buffer[32];
    // With 51 counts per volt, 171 gives 3.3529 and so "3.35". to_chars ignores the locale, so the
    // point is there to be replaced.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v / bandCountsPerVolt, std::chars_format::fixed, 2);
    std::string out(buffer, r.ptr);
    std::replace(out.begin(), out.end(), '.', bandSeparator);
    return out;
}

std::string TAnal::BandText() const { return BandTextOf(value); }

std::string TAnal::BandTextOf(int32_t v) const {
    std::string text = std::to_string(v);
    if (bandCountsPerVolt > 0.0) text += "  =  " + VoltTextOf(v) + " V";
    return text;
}

namespace {

double Radians(double degrees) { return degrees / 180.0 * std::numbers::pi; }

// The point at angle a on the circle of radius r·factor around the pivot.
struct Polar {
    int cx, cy, r;
    int X(double a, double factor) const { return cx + RoundHalfEven(std::cos(Radians(a)) * r * factor); }
    int Y(double a, double factor) const { return cy + RoundHalfEven(std::sin(Radians(a)) * r * factor); }
};

} // namespace

struct TAnal::Geometry {
    int w, h, n, d, cx, cy, r;
};

// At the default 190 by 145, sz is 167, d 92, t 37, the pivot (95, 130) and r 37 - 150 = -113.
// Angle 45 then lies at (15, 50), 90 at (95, 17) and 135 at (175, 50).
TAnal::Geometry TAnal::Measure() const {
    int n = static_cast<int>(std::count(scale.begin(), scale.end(), ';'));
    // PaintDial divides by n. A scale without a semicolon gets one interval with the whole text at
    // both ends.
    if (n == 0) n = 1;
    const int sz = (width + height) / 2;
    const int d = sz * 5 / 9;
    const int t = (sz - d) / 2;
    const int cx = width / 2;
    const int cy = sz - t;
    // Negative, so that the scale runs over the top from the upper left to the upper right.
    const int r = t - sz * 9 / 10;
    return {width, height, n, d, cx, cy, r};
}

namespace {

// Resets the state the painting steps share, so that each can be called alone on a surface used
// for something else. Pen and brush colours are left to the caller.
void PrepareSurface(Surface& s) {
    s.SetFont("", 8);
    s.SetFontColor(clWindowText);
    s.SetPenMode(PenMode::Copy);
    s.SetPenWidth(1);
    s.SetTextAlign(HAlign::Center, VAlign::Top);
    s.SetTextOpaque(true);
}

} // namespace

void TAnal::Paint(Surface& s) const {
    PaintDial(s);
    PaintValue(s);
}

void TAnal::PaintDial(Surface& s) const {
    const Geometry g = Measure();
    const Polar p{g.cx, g.cy, g.r};
    PrepareSurface(s);

    s.SetPenColor(bkColor);
    s.SetBrushColor(bkColor);
    s.Rectangle(0, 0, g.w, g.d);
    s.Text(g.cx, g.d - 20, caption);

    s.SetPenColor(clBlack);
    std::string rest = scale;
    for (int i = 0; i <= g.n; ++i) {
        double a = 90.0 * i / g.n + 45.0;
        s.Line(p.X(a, 0.86), p.Y(a, 0.86), p.X(a, 1.0), p.Y(a, 1.0));

        std::string label = rest;
        if (const auto semi = rest.find(';'); semi != std::string::npos) {
            label = rest.substr(0, semi);
            rest = rest.substr(semi + 1);
        }
        s.Text(p.X(a, 1.1), p.Y(a, 1.1), label);

        // The last major tick, at 135 degrees, has no interval after it. With n = 5 and minor = 1
        // the step is 9 degrees.
        if (a < 135.0) {
            const double step = 90.0 / g.n / (minor + 1);
            for (int k = 0; k < minor; ++k) {
                a += step;
                s.Line(p.X(a, 0.92), p.Y(a, 0.92), p.X(a, 0.86), p.Y(a, 0.86));
            }
        }
    }
}

void TAnal::PaintValue(Surface& s) const {
    PaintNeedle(s);
    PaintBand(s);
}

void TAnal::PaintNeedle(Surface& s) const {
    const Geometry g = Measure();
    PrepareSurface(s);
    s.SetPenColor(needleColor);
    // Maps 0..max onto 45..135 degrees: 171 of 255 gives about 105.35.
    const double a = 90.0 * static_cast<double>(value) / max + 45.0;
    const Polar p{g.cx, g.cy, g.r};
    s.Line(g.cx, g.cy, p.X(a, 1.0), p.Y(a, 1.0));
}

void TAnal::PaintEmptyBand(Surface& s) const {
    const Geometry g = Measure();
    PrepareSurface(s);
    s.SetBrushColor(bbColor);
    s.SetPenColor(bbColor);
    s.Rectangle(0, g.d, g.w, g.h);
}

void TAnal::PaintBand(Surface& s) const { PaintBandOf(s, value); }

void TAnal::PaintBandOf(Surface& s, int32_t v) const {
    // Has to precede the text: it wipes the former number and leaves bbColor in the brush, which
    // fills the opaque text's box.
    PaintEmptyBand(s);
    const Geometry g = Measure();
    s.Text(g.cx, g.d + 20, BandTextOf(v));
}

int TAnal::DialHeight() const { return Measure().d; }

void TAnal::BandTextPoint(int& x, int& y) const {
    const Geometry g = Measure();
    x = g.cx;
    y = g.d + 20;
}

void TAnal::NeedleBox(int& left, int& top, int& right, int& bottom) const {
    const Geometry g = Measure();
    const double a = 90.0 * static_cast<double>(value) / max + 45.0;
    const Polar p{g.cx, g.cy, g.r};
    const int x = p.X(a, 1.0), y = p.Y(a, 1.0);
    left = std::min(g.cx, x);
    top = std::min(g.cy, y);
    // The added 1 makes right and bottom exclusive while keeping the outermost pixel inside.
    right = std::max(g.cx, x) + 1;
    bottom = std::max(g.cy, y) + 1;
}

} // namespace kelvara
