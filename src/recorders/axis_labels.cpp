/*
 * Chooses round grid steps for an axis range and writes their labels. FitAxis lists candidate
 * steps from fine to coarse, finds the multiples inside the range with StepRange, and takes the
 * first step whose measured labels leave enough room. DecimalText or ClockText writes the labels,
 * depending on the range and the time flag.
 */
#include "recorders/axis_labels.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kelvara {

namespace {

constexpr int MaxLabels = 10;

struct Candidate {
    double step;
    int decimals; // for decimal labels
};

// Multiples of step within [min, max], allowing for the rounding of the ends.
void StepRange(double min, double max, double step, long long& first, long long& last) {
    // The slack is a fraction of a step. 0.3 / 0.1 comes out just below 3, and without it floor
    // would drop the label at the axis end.
    const double slack = 1e-9;
    first = static_cast<long long>(std::ceil(min / step - slack));
    last = static_cast<long long>(std::floor(max / step + slack));
}

std::string DecimalText(double value, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    // A small negative value can round to "-0.00"; a text of only zeros loses its minus.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

std::string ClockText(double seconds, bool withSeconds) {
    // Rounds to whole seconds before splitting, so no part can reach 60. 3725 gives 1, 62 % 60 = 2
    // and 5: "1:02:05".
    const long long total = std::llround(std::fabs(seconds));
    const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    std::string text = seconds < 0 && total != 0 ? "-" : "";
    text += std::to_string(h);
    const auto two = [&text](long long v) {
        text += ':';
        if (v < 10) text += '0';
        text += std::to_string(v);
    };
    two(m);
    if (withSeconds) two(s);
    return text;
}

// Steps a clock reads well at, in seconds.
constexpr std::array<double, 18> ClockSteps{1,    2,    5,    10,    15,    30,    60,    120,   300,
                                            600,  900,  1800, 3600,  7200,  10800, 21600, 43200, 86400};

} // namespace

FittedAxis FitAxis(double min, double max, int pixels, bool time, const std::function<int(const std::string&)>& extent,
                   int gap) {
    FittedAxis out;
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min) || pixels <= 0) return out;
    const double range = max - min;

    std::vector<Candidate> candidates;
    const bool clock = time && std::max(std::fabs(min), std::fabs(max)) > ClockLabelsAboveSeconds && range >= 5;
    if (clock) {
        for (double s : ClockSteps) candidates.push_back({s, 0});
        // Beyond one day the steps double. For a range of ten days this adds 2, 4, 8 and 16 days.
        for (double s = 2 * 86400.0; s < 2 * range; s *= 2) candidates.push_back({s, 0});
    } else {
        // For a range of 60, log10(6) floors to 0 and e0 is -1, so the steps run from 0.1 to 500.
        // From 0 to 60, step 5 gives 13 labels and is skipped; step 10 gives 7.
        const int e0 = static_cast<int>(std::floor(std::log10(range / MaxLabels))) - 1;
        for (int e = e0; e <= e0 + 3; ++e)
            for (int m : {1, 2, 5}) candidates.push_back({m * std::pow(10.0, e), e < 0 ? -e : 0});
    }

    const auto labels = [&](const Candidate& c) {
        long long first = 0, last = 0;
        StepRange(min, max, c.step, first, last);
        std::vector<AxisTick> ticks;
        const bool withSeconds = c.step < 60;
        for (long long k = first; k <= last; ++k) {
            // Multiplying instead of adding up steps keeps rounding errors from growing along the
            // axis.
            const double v = static_cast<double>(k) * c.step;
            ticks.push_back({v, clock ? ClockText(v, withSeconds) : DecimalText(v, c.decimals)});
        }
        return ticks;
    };

    for (const Candidate& c : candidates) {
        long long first = 0, last = 0;
        StepRange(min, max, c.step, first, last);
        const long long count = last - first + 1;
        if (count > MaxLabels) continue;
        // A coarser step with no multiple in the range must not replace labels already found, even
        // if those are tight.
        if (count < 1 && !out.ticks.empty()) break;
        auto ticks = labels(c);
        int widest = 0;
        for (const auto& t : ticks) widest = std::max(widest, extent(t.text));
        const double spacing = pixels * c.step / range;
        out.ticks = std::move(ticks);
        out.step = c.step;
        // If the labels do not fit, the loop goes on and a coarser step overwrites this result.
        // 300 pixels over a range of 60 with step 10 leave 50 pixels for the widest label and the
        // gap.
        if (count <= 1 || spacing >= widest + gap) break;
    }
    if (clock) out.caption = out.step < 60 ? "t in h:mm:ss" : "t in h:mm";
    return out;
}

} // namespace kelvara
