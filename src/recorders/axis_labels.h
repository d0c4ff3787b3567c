#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kelvara {

// How an axis chooses its grid lines and labels.
// Original: the recorders' own ranges, with the chart control's classic rule.
// Fitted: any other range (zoomed, scrolled, a pre-trigger start): round steps.
// FittedTime: as Fitted, for a time axis in seconds; long times read as h:mm.
enum class AxisLabels { Original, Fitted, FittedTime };

struct AxisTick {
    double value;
    std::string text; // Windows-1252, a point as decimal separator
};

struct FittedAxis {
    std::vector<AxisTick> ticks;
    double step = 0;
    // The caption to draw instead of the axis's own when the labels are not in its
    // unit (h:mm on a time axis); empty to keep the own one.
    std::string caption;
};

// Times beyond this many seconds read as clock times on a FittedTime axis.
constexpr double ClockLabelsAboveSeconds = 10000;

// Steps of 1, 2 or 5 x 10^n (clock steps for h:mm labels) that give at most ten labels
// over [min, max], the first whose labels fit into pixels without touching: extent gives
// a label's width (across) or height (upwards), and two neighbours keep gap pixels
// between them. Decimals follow the step. Nothing for a range that is empty or not finite.
FittedAxis FitAxis(double min, double max, int pixels, bool time, const std::function<int(const std::string&)>& extent,
                   int gap);

} // namespace kelvara
