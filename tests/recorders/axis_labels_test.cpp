/*
 * Checks the labels that FitAxis picks for a recorder's axis: round steps, as many decimals as the
 * step needs, and enough room between neighbours. A table pins exact texts and captions for chosen
 * ranges, and a loop over random ranges checks the general rules. Both pass a function that
 * measures label text in pixels, so no drawing surface is needed. An empty caption marks plain
 * numbers; otherwise the labels are clock times and the caption names their format.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "recorders/axis_labels.h"

using namespace kelvara;

namespace {

// The recording surface's metrics: 6 pixels a character, 13 a line.
int Width(const std::string& t) { return 6 * static_cast<int>(t.size()); }
// Takes the text only to match the signature of Width; stacked labels need the same height
// whatever they say.
int Height(const std::string&) { return 13; }

struct RangeCase {
    const char* name;
    double min, max;
    int pixels;
    bool time;
    bool upwards; // a Y axis: labels stacked by their height
    std::vector<std::string> labels;
    const char* caption;
};

class FittedLabels : public ::testing::TestWithParam<RangeCase> {};

std::vector<std::string> Texts(const FittedAxis& a) {
    std::vector<std::string> out;
    for (const auto& t : a.ticks) out.push_back(t.text);
    return out;
}

} // namespace

TEST_P(FittedLabels, RoundStepsWithTheirDecimalsAndAPoint) {
    const auto& p = GetParam();
    const FittedAxis a = p.upwards ? FitAxis(p.min, p.max, p.pixels, p.time, Height, 6)
                                   : FitAxis(p.min, p.max, p.pixels, p.time, Width, 6);
    EXPECT_EQ(Texts(a), p.labels);
    EXPECT_EQ(a.caption, p.caption);
}

// The step is the finest that fits. "NarrowChart" has 60 pixels for 0 to 10: a step of 2 leaves 12
// pixels, but "8" beside "10" needs 9 plus the gap of 6, so the step is 5. In
// "VorlaufOfTenSeconds" a step of 1 would have room, yet it gives eleven labels, one over the most
// allowed. Labels are multiples of the step inside the range, so -8640 to 77760 starts at 0:00.
INSTANTIATE_TEST_SUITE_P(
    Table, FittedLabels,
    ::testing::Values(
        // A "Vorlauf" start: the old rule gave "0 0 0 0 0 1 1 1" here.
        RangeCase{"NegativeStartBelowOne", -0.2, 0.8, 210, true, false, {"-0.2", "0.0", "0.2", "0.4", "0.6", "0.8"}, ""},
        RangeCase{"VorlaufOfTenSeconds", -2, 8, 210, true, false, {"-2", "0", "2", "4", "6", "8"}, ""},
        // A zoom that gave "1.0 1.5 ... 3.5 4.1 4.6" before.
        RangeCase{"ZoomedVolts", 1.03, 4.61, 210, false, false, {"1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5"}, ""},
        RangeCase{"ZoomedVoltsUpwards", 1.23, 3.77, 120, false, true, {"1.5", "2.0", "2.5", "3.0", "3.5"}, ""},
        RangeCase{"TenthsOfAMillivolt", 0.0012, 0.0047, 420, false, false, {"0.0015", "0.0020", "0.0025", "0.0030",
                                                                          "0.0035", "0.0040", "0.0045"}, ""},
        // A zoomed 24-hour file: run-together seconds before, clock times now.
        RangeCase{"ZoomedDay", 31053.3, 35583.9, 210, true, false, {"8:45", "9:00", "9:15", "9:30", "9:45"}, "t in h:mm"},
        RangeCase{"DayWithVorlauf", -8640, 77760, 210, true, false, {"0:00", "6:00", "12:00", "18:00"}, "t in h:mm"},
        RangeCase{"SecondsOfALongRecording", 36000, 36040, 210, true, false,
                  {"10:00:00", "10:00:15", "10:00:30"}, "t in h:mm:ss"},
        // Volts are no times, however large.
        RangeCase{"LargeButNoTime", 20000, 60000, 420, false, false,
                  {"20000", "25000", "30000", "35000", "40000", "45000", "50000", "55000", "60000"}, ""},
        // Where ten do not fit, fewer do.
        RangeCase{"NarrowChart", 0, 10, 60, true, false, {"0", "5", "10"}, ""},
        RangeCase{"EmptyRange", 3, 3, 210, false, false, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every range a wheel and a drag can give: at most ten labels, never touching, each the
// round step's multiple it says it is.
TEST(FittedLabels, AnyRangeGivesRoundStepsThatFitAndReadAsTheirValue) {
    // The fixed seed repeats the same sequence, so a failing range can be met again.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> start(-100000, 100000), logWidth(-3, 5);
    for (int i = 0; i < 2000; ++i) {
        // Dividing by 1 up to 10000 mixes far and near starts, while the widths run from 0.001 to
        // 100000.
        const double min = start(random) / std::pow(10.0, i % 5);
        const double max = min + std::pow(10.0, logWidth(random));
        const bool time = i % 2 == 0;
        const int pixels = 200 + i % 600;
        const FittedAxis a = FitAxis(min, max, pixels, time, Width, 6);
        SCOPED_TRACE(std::to_string(min) + " .. " + std::to_string(max));
        ASSERT_GE(a.ticks.size(), 1u);
        ASSERT_LE(a.ticks.size(), 10u);
        if (a.caption.empty()) {
            // Scales the step to its leading digit: 0.002 divided by 0.001 gives 2. The 1e-9
            // guards powers of ten whose logarithm lands just under a whole number, which would
            // give 10 instead of 1.
            const double mantissa = a.step / std::pow(10.0, std::floor(std::log10(a.step) + 1e-9));
            EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                        std::fabs(mantissa - 5) < 1e-6)
                << a.step;
        }
        for (size_t k = 0; k < a.ticks.size(); ++k) {
            const auto& t = a.ticks[k];
            // Multiples of the step carry rounding errors, so a tick may miss the range's edge by
            // a millionth of a step.
            EXPECT_GE(t.value, min - a.step * 1e-6);
            EXPECT_LE(t.value, max + a.step * 1e-6);
            if (a.caption.empty()) {
                double read = 0;
                // from_chars expects a point in any locale and stops at a comma. Clock texts such
                // as "9:15" are left out, as they do not read as their value.
                std::from_chars(t.text.data(), t.text.data() + t.text.size(), read);
                EXPECT_NEAR(read, t.value, a.step * 1e-6) << t.text;
                EXPECT_EQ(t.text.find(','), std::string::npos);
            }
            if (k > 0 && a.ticks.size() > 1) {
                const double spacing = pixels * a.step / (max - min);
                // Labels are centred on their ticks, so half of each neighbour's width plus the
                // gap of 6 must fit into one step; one pixel is allowed for rounding. "8" and "10"
                // need 9 + 6 - 1 = 14.
                EXPECT_GE(spacing, (Width(t.text) + Width(a.ticks[k - 1].text)) / 2 + 6 - 1) << t.text;
            }
        }
    }
}
