/*
 * Checks slope, area and unit calculations against curves whose results can be worked out by hand.
 * Times builds evenly spaced samples that serve as times and, for straight lines, as values too.
 * The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/cursor_measures.h"

namespace kelvara {
namespace {

std::vector<double> Times(int n, double step) {
    std::vector<double> t;
    // Multiplying the index, instead of adding up step, keeps rounding errors from piling up.
    for (int i = 0; i < n; ++i) t.push_back(i * step);
    return t;
}

TEST(SlopeAt, IsTheLineThroughTheSamplesAroundTheCursor) {
    // y = t² has the slope 2t; a symmetric window of a parabola gives it exactly.
    const std::vector<double> t = Times(100, 0.1);
    std::vector<double> y;
    for (double v : t) y.push_back(v * v);
    for (size_t i : {10u, 50u, 90u}) {
        const Slope s = SlopeAt(t, y, i);
        ASSERT_TRUE(s.Ok);
        EXPECT_NEAR(s.Value, 2 * t[i], 1e-9);
        EXPECT_EQ(s.Points, 11);
        // A straight line cannot fit a parabola exactly, so some error must remain.
        EXPECT_GT(s.Error, 0);
    }
    const Slope narrow = SlopeAt(t, y, 50, 1);
    EXPECT_EQ(narrow.Points, 3);
    EXPECT_NEAR(narrow.Value, 10.0, 1e-9);
}

TEST(SlopeAt, ClipsTheWindowAtTheEnds) {
    const std::vector<double> t = Times(20, 1), y = Times(20, 3);
    const Slope first = SlopeAt(t, y, 0), last = SlopeAt(t, y, 19);
    // Five samples on the inner side plus the cursor's own make 6, against 11 in mid-record.
    EXPECT_EQ(first.Points, 6);
    EXPECT_EQ(last.Points, 6);
    EXPECT_NEAR(first.Value, 3, 1e-12);
    EXPECT_NEAR(last.Value, 3, 1e-12);
    EXPECT_NEAR(first.Error, 0, 1e-12);
}

TEST(SlopeAt, FailsWithoutTwoDistinctTimes) {
    EXPECT_FALSE(SlopeAt({1.0}, {2.0}, 0).Ok);
    EXPECT_FALSE(SlopeAt({1, 1, 1}, {1, 2, 3}, 1).Ok);
    EXPECT_FALSE(SlopeAt({}, {}, 0).Ok);
    EXPECT_FALSE(SlopeAt({1, 2}, {1, 2}, 5).Ok);
    // Two points fix the line exactly: (5 - 1) / (2 - 0) = 2, with no error left.
    const Slope two = SlopeAt({0, 2}, {1, 5}, 0);
    ASSERT_TRUE(two.Ok);
    EXPECT_EQ(two.Value, 2);
    EXPECT_EQ(two.Error, 0);
}

TEST(AreaBetween, AddsTrapezoidsWithTheEndsOnTheCurve) {
    const std::vector<double> t = Times(11, 1); // y = t: the area from a to b is (b² − a²)/2
    const struct {
        // Swapped limits flip the sign; limits outside the samples are cut to 0..10, so 9..20
        // gives (100 - 81) / 2 = 9.5.
        double a, b, area;
    } cases[] = {{0, 10, 50}, {2, 4, 6}, {2.5, 3.5, 3}, {0.25, 0.75, 0.25}, {4, 2, -6}, {-5, 1, 0.5}, {9, 20, 9.5},
                 {3, 3, 0}, {11, 12, 0}};
    for (const auto& c : cases) EXPECT_NEAR(AreaBetween(t, t, c.a, c.b), c.area, 1e-12) << c.a << ".." << c.b;
    // Below zero counts negative.
    const std::vector<double> minus{-1, -1, -1};
    EXPECT_NEAR(AreaBetween({0, 1, 2}, minus, 0, 2), -2, 1e-12);
}

TEST(AreaAlong, FollowsThePointsInTheirOrder) {
    // Out along y = 1 and back along y = 2: the path's area is 2·1 − 2·2.
    const std::vector<double> x{0, 1, 2, 1, 0}, y{1, 1, 2, 2, 2};
    EXPECT_NEAR(AreaAlong(x, y, 0, 2), 1 + 1.5, 1e-12);
    // x falls from 2 to 0 at y = 2, so the area is negative.
    EXPECT_NEAR(AreaAlong(x, y, 2, 4), -4, 1e-12);
    EXPECT_NEAR(AreaAlong(x, y, 4, 2), 4, 1e-12);
    EXPECT_EQ(AreaAlong(x, y, 3, 3), 0);
    EXPECT_EQ(AreaAlong({}, {}, 0, 5), 0);
}

TEST(Units, OfSlopeAndArea) {
    EXPECT_EQ(SlopeUnit("s", "V"), "V/s");
    EXPECT_EQ(AreaUnit("s", "V"), "V·s");
    EXPECT_EQ(SlopeUnit("V", "V"), "V/V");
    EXPECT_EQ(AreaUnit("V", "V"), "V²");
    // A missing unit on either side leaves the result empty.
    EXPECT_EQ(SlopeUnit("", "V"), "");
    EXPECT_EQ(AreaUnit("s", ""), "");
}

} // namespace
} // namespace kelvara
