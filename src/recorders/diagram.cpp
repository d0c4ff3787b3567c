#include "recorders/diagram.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kelvara {

namespace {

// Pixels beyond this are far outside any screen; a value that does not map into it is an
// arithmetic fault of the caller's data (infinite or not a number).
constexpr double PixelLimit = 1 << 30;

bool RoundToPixel(double v, int& out) {
    const double r = std::nearbyint(v); // ties to even in the default rounding mode
    if (!(std::fabs(r) < PixelLimit)) return false;
    out = static_cast<int>(r);
    return true;
}

} // namespace

TDiagram::TDiagram() = default;

void TDiagram::SetCanvas(Surface* c) {
    canvas = c;
    if (canvas) canvas->SetFont("Arial", 8);
}

void TDiagram::RepaintIfChanged(double& field, double v) {
    if (field == v) return;
    field = v;
    Paint();
}

void TDiagram::RepaintIfChanged(TColor& field, TColor v) {
    if (field == v) return;
    field = v;
    Paint();
}

void TDiagram::SetColor(TColor c) { RepaintIfChanged(color, c); }
void TDiagram::SetColorGrid(TColor c) { RepaintIfChanged(colorGrid, c); }
void TDiagram::SetColorText(TColor c) { RepaintIfChanged(colorText, c); }
void TDiagram::SetXmin(double v) { RepaintIfChanged(xmin, v); }
void TDiagram::SetXmax(double v) { RepaintIfChanged(xmax, v); }
void TDiagram::SetXdiv(double v) { RepaintIfChanged(xdiv, v); }
void TDiagram::SetYmin(double v) { RepaintIfChanged(ymin, v); }
void TDiagram::SetYmax(double v) { RepaintIfChanged(ymax, v); }
void TDiagram::SetYdiv(double v) { RepaintIfChanged(ydiv, v); }

void TDiagram::SetRanges(double x0, double x1, double xd, double y0, double y1, double yd) {
    if (xmin == x0 && xmax == x1 && xdiv == xd && ymin == y0 && ymax == y1 && ydiv == yd) return;
    xmin = x0;
    xmax = x1;
    xdiv = xd;
    ymin = y0;
    ymax = y1;
    ydiv = yd;
    Paint();
}

void TDiagram::SetSample(bool s) {
    if (sample == s) return;
    sample = s;
    Paint();
}

void TDiagram::Invalidate() {
    invalid = true;
    if (host) host->InvalidateDiagram();
}

void TDiagram::Drawn() {
    if (host) host->DiagramDrawn();
}

void TDiagram::Paint() {
    if (!canvas) {
        // Nothing to paint on yet, but later drawings must map through these ranges.
        DrawGrid(xmin, xmax, xdiv, ymin, ymax, ydiv);
        return;
    }
    invalid = false;
    PlotLeft = LeftMargin;
    PlotTop = TopMargin;
    PlotWidth = canvas->Width() - PlotLeft - RightMargin;
    PlotHeight = canvas->Height() - PlotTop - BottomMargin;

    canvas->ClearClip();
    canvas->SetBrushColor(color);
    canvas->FillRect(0, 0, canvas->Width(), canvas->Height());
    canvas->SetPenWidth(GridPenWidth);
    canvas->SetPenColor(colorGrid);
    canvas->SetFontColor(colorText);
    DrawGrid(xmin, xmax, xdiv, ymin, ymax, ydiv);
    ClipToPlot();

    if (sample) {
        DrawLine(10, 10, 25, 25);
        DrawPoint(25, 25);
    }
    Drawn();
    if (OnPainted) OnPainted(*this);
}

void TDiagram::ClipToPlot() {
    // Whatever the owner draws from here to the next painting stays off the labels and
    // the margins across: a zoomed or scrolled time axis, or a sweep longer than the time
    // base shown. Upwards only on a zoomed axis: on its own ranges a reading past full
    // scale is drawn above the plot, as it always was.
    const int right = PlotLeft + PlotWidth + 1;
    if (ylabels == AxisLabels::Original) canvas->SetClip(PlotLeft, 0, right, canvas->Height());
    else canvas->SetClip(PlotLeft, PlotTop, right, PlotTop + PlotHeight + 1);
}

void TDiagram::DrawGrid(double xmin_, double xmax_, double xdiv_, double ymin_, double ymax_, double ydiv_) {
    const double xstep = xdiv_ > 0 ? xdiv_ : (xmax_ - xmin_) / 10;
    const double ystep = ydiv_ > 0 ? ydiv_ : (ymax_ - ymin_) / 10;
    if (!(xmax_ > xmin_) || !(ymax_ > ymin_)) return;
    FrameXmin = xmin_;
    FrameXmax = xmax_;
    FrameXdiv = xstep;
    FrameYmin = ymin_;
    FrameYmax = ymax_;
    FrameYdiv = ystep;
    if (!canvas) return;
    // An axis that cannot be drawn is left unfinished, the next one not begun; the
    // painting goes on.
    if (DrawXAxis()) DrawYAxis();
}

namespace {

// The grid values of an axis: min, min + step, ... up to max plus one hundredth of max,
// so that the last line survives the rounding of the repeated additions. f returns false
// when it cannot draw a value; so does this, at once.
template <typename F>
bool ForEachGridValue(double min, double max, double step, F f) {
    const double limit = max + max * 0.01;
    for (double v = min; v <= limit;) {
        if (!f(v)) return false;
        const double next = v + step;
        if (!(next > v)) return false; // the sum no longer moves: it would never end
        v = next;
    }
    return true;
}

} // namespace

bool TDiagram::DrawFittedXAxis() {
    const int th = canvas->TextHeight("W");
    canvas->SetTextAlign(HAlign::Center, VAlign::Top);
    const FittedAxis axis = FitAxis(FrameXmin, FrameXmax, PlotWidth, xlabels == AxisLabels::FittedTime,
                                    [this](const std::string& t) { return canvas->TextWidth(t); }, canvas->TextWidth("W"));
    const int bottom = PlotTop + PlotHeight;
    for (const AxisTick& t : axis.ticks) {
        int x = 0;
        if (!RoundToPixel(PlotWidth * ((t.value - FrameXmin) / (FrameXmax - FrameXmin)), x)) return false;
        x += PlotLeft;
        canvas->Line(x, bottom, x, PlotTop);
        canvas->Text(x, bottom + 4, t.text);
    }
    canvas->Line(PlotLeft, bottom, PlotLeft + PlotWidth, bottom);
    const std::string& caption = axis.caption.empty() ? captionX : axis.caption;
    if (!caption.empty()) canvas->Text(PlotWidth / 2 + PlotLeft, bottom + 2 * th, caption);
    return true;
}

bool TDiagram::DrawFittedYAxis() {
    const int tw = canvas->TextWidth("W");
    const int th = canvas->TextHeight("W");
    canvas->SetTextAlign(HAlign::Right, VAlign::Baseline);
    const FittedAxis axis = FitAxis(FrameYmin, FrameYmax, PlotHeight, ylabels == AxisLabels::FittedTime,
                                    [this](const std::string& t) { return canvas->TextHeight(t); }, th / 2);
    for (const AxisTick& t : axis.ticks) {
        int p = 0;
        if (!RoundToPixel(PlotHeight * ((t.value - FrameYmin) / (FrameYmax - FrameYmin)), p)) return false;
        const int y = PlotTop + PlotHeight - p;
        canvas->Line(PlotLeft, y, PlotLeft + PlotWidth, y);
        canvas->Text(PlotLeft - tw, y, t.text);
    }
    canvas->Line(PlotLeft, PlotTop, PlotLeft, PlotTop + PlotHeight);
    canvas->SetTextAlign(HAlign::Center, VAlign::Bottom);
    const std::string& caption = axis.caption.empty() ? captionY : axis.caption;
    if (!caption.empty()) canvas->VerticalText(PlotLeft - 2 * th, PlotHeight / 2 + PlotTop, caption);
    return true;
}

bool TDiagram::DrawXAxis() {
    if (xlabels != AxisLabels::Original) return DrawFittedXAxis();
    const int th = canvas->TextHeight("W");
    canvas->SetTextAlign(HAlign::Center, VAlign::Top);
    const int decimals = LabelDecimals(FrameXmin, FrameXdiv);
    const int bottom = PlotTop + PlotHeight;
    const bool drawn = ForEachGridValue(FrameXmin, FrameXmax, FrameXdiv, [&](double v) {
        int x = 0;
        if (!RoundToPixel(PlotWidth * ((v - FrameXmin) / (FrameXmax - FrameXmin)), x)) return false;
        x += PlotLeft;
        canvas->Line(x, bottom, x, PlotTop);
        canvas->Text(x, bottom + 4, LabelText(v, decimals, 3));
        return true;
    });
    if (!drawn) return false;
    canvas->Line(PlotLeft, bottom, PlotLeft + PlotWidth, bottom);
    if (!captionX.empty()) canvas->Text(PlotWidth / 2 + PlotLeft, bottom + 2 * th, captionX);
    return true;
}

bool TDiagram::DrawYAxis() {
    if (ylabels != AxisLabels::Original) return DrawFittedYAxis();
    const int tw = canvas->TextWidth("W");
    const int th = canvas->TextHeight("W");
    canvas->SetTextAlign(HAlign::Right, VAlign::Baseline);
    const int decimals = LabelDecimals(FrameYmin, FrameYdiv);
    const bool drawn = ForEachGridValue(FrameYmin, FrameYmax, FrameYdiv, [&](double v) {
        int p = 0;
        if (!RoundToPixel(PlotHeight * ((v - FrameYmin) / (FrameYmax - FrameYmin)), p)) return false;
        const int y = PlotTop + PlotHeight - p;
        canvas->Line(PlotLeft, y, PlotLeft + PlotWidth, y);
        canvas->Text(PlotLeft - tw, y, LabelText(v, decimals, 4));
        return true;
    });
    if (!drawn) return false;
    canvas->Line(PlotLeft, PlotTop, PlotLeft, PlotTop + PlotHeight);
    canvas->SetTextAlign(HAlign::Center, VAlign::Bottom);
    if (!captionY.empty()) canvas->VerticalText(PlotLeft - 2 * th, PlotHeight / 2 + PlotTop, captionY);
    return true;
}

int TDiagram::DataToPixelX(double x) const {
    int p = 0;
    if (!RoundToPixel(PlotWidth * ((x - FrameXmin) / (FrameXmax - FrameXmin)), p))
        return x < FrameXmin ? -static_cast<int>(PixelLimit) : static_cast<int>(PixelLimit);
    return p + PlotLeft;
}

int TDiagram::DataToPixelY(double y) const {
    int p = 0;
    if (!RoundToPixel(PlotHeight * ((y - FrameYmin) / (FrameYmax - FrameYmin)), p))
        return y < FrameYmin ? static_cast<int>(PixelLimit) : -static_cast<int>(PixelLimit);
    return PlotTop + PlotHeight - p;
}

void TDiagram::DrawLine(double x1, double y1, double x2, double y2) {
    if (!canvas) return;
    canvas->SetPenColor(colorLine);
    canvas->Line(DataToPixelX(x1), DataToPixelY(y1), DataToPixelX(x2), DataToPixelY(y2));
    Drawn();
}

void TDiagram::DrawPoint(double x, double y) {
    if (!canvas) return;
    canvas->SetPenColor(colorPoint);
    // On the recorder's own ranges a marker at the edge shows whole, as it always did.
    const bool own = xlabels == AxisLabels::Original && ylabels == AxisLabels::Original;
    if (own) canvas->ClearClip();
    DrawMarker(DataToPixelX(x), DataToPixelY(y));
    if (own) ClipToPlot();
    Drawn();
}

void TDiagram::DrawMarker(int px, int py) {
    const int s = MarkerSize;
    canvas->Line(px, py - s, px + s, py);
    canvas->Line(px + s, py, px, py + s);
    canvas->Line(px, py + s, px - s, py);
    canvas->Line(px - s, py, px, py - s);
}

int TDiagram::LabelDecimals(double axisMin, double step) {
    if (std::nearbyint(step) == step) return 0;
    if (axisMin == 0) return 1;
    const double d = std::nearbyint(std::log10(std::fabs(axisMin))) + 1;
    // Minima of a magnitude below about 0.3 would ask for a negative count.
    if (!(d > 0)) return 0;
    return d > 18 ? 18 : static_cast<int>(d);
}

std::string TDiagram::LabelText(double value, int decimals, int fieldWidth) {
    std::string digits;
    bool negative = std::signbit(value);
    if (!std::isfinite(value)) {
        digits = std::isnan(value) ? "NAN" : "INF";
    } else {
        // Round the shortest exact decimal form half away from zero, as a person would,
        // rather than the binary value to even.
        // std::to_chars writes what "%.16e" writes in the C locale, whatever the locale.
        char buf[64];
        const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
        const char* e = std::find(buf, written.ptr, 'e');
        std::string mantissa;
        for (const char* p = buf; p != e; ++p)
            if (*p != '.') mantissa += *p;
        int exponent = 0;
        std::from_chars(e + (e[1] == '+' ? 2 : 1), written.ptr, exponent);
        // mantissa holds 17 significant digits; the first stands for 10^exponent.
        // Pad so that the integer part and the wanted decimals are all present.
        int pointPos = exponent + 1; // digits before the decimal point
        if (pointPos < 1) {
            mantissa.insert(0, static_cast<size_t>(1 - pointPos), '0');
            pointPos = 1;
        }
        const size_t keep = static_cast<size_t>(pointPos + decimals);
        if (mantissa.size() < keep + 1) mantissa.append(keep + 1 - mantissa.size(), '0');
        const bool roundUp = mantissa[keep] >= '5';
        mantissa.resize(keep);
        if (roundUp) {
            int i = static_cast<int>(keep) - 1;
            for (; i >= 0; --i) {
                if (mantissa[static_cast<size_t>(i)] == '9') {
                    mantissa[static_cast<size_t>(i)] = '0';
                } else {
                    ++mantissa[static_cast<size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                mantissa.insert(0, 1, '1');
                ++pointPos;
            }
        }
        std::string intPart = mantissa.substr(0, static_cast<size_t>(pointPos));
        const size_t nz = intPart.find_first_not_of('0');
        intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
        digits = intPart;
        if (decimals > 0) digits += "." + mantissa.substr(static_cast<size_t>(pointPos));
        if (digits.find_first_not_of("0.") == std::string::npos) negative = false;
    }
    std::string text = negative ? "-" + digits : digits;
    if (static_cast<int>(text.size()) < fieldWidth) text.insert(0, static_cast<size_t>(fieldWidth) - text.size(), ' ');
    return text;
}

} // namespace kelvara
