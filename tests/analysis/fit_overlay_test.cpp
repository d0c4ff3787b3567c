/*
 * Checks how fits are drawn over a chart: the curve itself, the set of fits a chart keeps, the
 * wrapped readout and the choice of colour. A diagram paints onto a surface that records its
 * drawing calls, and the tests compare the recorded lines, texts and boxes with pixel positions
 * worked out from the plot's size. The diagram has to be painted before an overlay is drawn on it,
 * and the recording is cleared in between.
 */
#include <gtest/gtest.h>

#include "analysis/fit_overlay.h"
#include "doubles/recording_surface.h"

namespace kelvara {
namespace {

// A 300 × 200 chart over 0..10 s and 0..5 V: plot from (60, 30), 210 × 120 pixels.
struct Chart {
    // Clearing after the first paint leaves the recording to the overlay alone; otherwise the
    // diagram's own lines and texts would be counted too.
    Chart() {
        diagram.SetCanvas(&surface);
        diagram.SetRanges(0, 10, 0, 0, 5, 0);
        diagram.Paint();
        surface.Clear();
    }
    // Declared before the diagram, which is given a pointer to it, so the surface is destroyed
    // last.
    RecordingSurface surface;
    TDiagram diagram;
};

// The curve tests depend on the slope, intercept and range; the errors, R² and point count are
// just plausible filling.
FitResult Line(double m, double b, double from, double to) {
    FitResult f;
    f.Model = FitModelKind::Gerade;
    f.Parameters = {{m, 0.01, false}, {b, 0.02, false}};
    f.R2 = 0.99;
    f.Points = 10;
    f.From = from;
    f.To = to;
    return f;
}

TEST(DrawFitCurve, FollowsTheFitAcrossItsRangeInsideThePlot) {
    Chart c;
    DrawFitCurve(c.diagram, Line(0.5, 0, 2, 8), clFuchsia);
    const auto lines = c.surface.Of(RecordingSurface::Op::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().x1, c.diagram.DataToPixelX(2));
    EXPECT_EQ(lines.back().x2, c.diagram.DataToPixelX(8));
    for (const auto& l : lines) {
        EXPECT_EQ(l.pen, clFuchsia);
        EXPECT_LE(l.x2 - l.x1, 1); // a column at a time
        for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
            // Turns the pixel back into a time and then a voltage. Pixel 165 is 5 s, which gives
            // 2.5 V and a height of 150 - 60 = 90. One pixel of slack covers rounding.
            const double v = 0.5 * ((x - 60) * 10.0 / 210);
            EXPECT_NEAR(y, 30 + 120 - 120 * v / 5, 1.0);
        }
    }
}

TEST(DrawFitCurve, IsCutWhereItLeavesThePlot) {
    Chart c;
    // From 0 V at t = 0 to 20 V at t = 10: leaves the top at t = 2.5, and the range
    // reaches left of the axis.
    DrawFitCurve(c.diagram, Line(2, 0, -5, 10), clFuchsia);
    const auto lines = c.surface.Of(RecordingSurface::Op::Line);
    ASSERT_FALSE(lines.empty());
    // The furthest column reached shows where the curve was cut, whichever end of a segment holds
    // it.
    int right = 0;
    for (const auto& l : lines) {
        for (int x : {l.x1, l.x2}) {
            EXPECT_GE(x, 60);
            EXPECT_LE(x, 270);
        }
        for (int y : {l.y1, l.y2}) {
            EXPECT_GE(y, 30);
            EXPECT_LE(y, 150);
        }
        right = std::max({right, l.x1, l.x2});
    }
    EXPECT_EQ(lines.front().x1, 60);
    // 2.5 s lies at 60 + 52.5 = 112.5 pixels, between two columns, hence the tolerance of one.
    EXPECT_NEAR(right, c.diagram.DataToPixelX(2.5), 1);
}

TEST(ChartFits, KeepOnePerChannelAndAtMostThree) {
    ChartFits fits;
    // The second A replaces the first in its place, so the order is A, B, C when D arrives. The
    // front entry, A, then drops out and B, C, D remain.
    for (char ch : {'A', 'B', 'A', 'C', 'D'}) fits.Set({ch, Line(ch, 0, 0, 1), 0});
    ASSERT_EQ(fits.All().size(), 3u);
    EXPECT_EQ(fits.All()[0].Channel, 'B');
    EXPECT_EQ(fits.All()[1].Channel, 'C');
    EXPECT_EQ(fits.All()[2].Channel, 'D');
    // Replacing C leaves D behind it and the count at three.
    fits.Set({'C', Line(9, 0, 0, 1), 0});
    EXPECT_EQ(fits.All()[1].Result.Parameters[0].Value, 9);
    fits.Clear();
    EXPECT_TRUE(fits.Empty());
}

TEST(ChartFits, PaintTheReadoutInTheFitsColoursAtTheBottomLeft) {
    Chart c;
    ChartFits fits;
    FitResult charging;
    charging.Model = FitModelKind::Aufladung;
    charging.Parameters = {{4.98, 0.01, false}, {1.002, 0.004, false}, {0, 0, true}};
    charging.R2 = 0.9998;
    charging.From = 0;
    charging.To = 10;
    fits.Set({'A', charging, clFuchsia});
    fits.Paint(c.diagram, {"s", "V"}, NumberFormat{','}, false);
    const auto texts = c.surface.Of(RecordingSurface::Op::Text);
    // The first part has 29 characters, 174 pixels; with the τ part it would have 50, or 300
    // pixels, so the line breaks between them.
    std::vector<std::string> lines;
    for (const auto& t : texts) {
        EXPECT_EQ(t.font, clFuchsia);
        EXPECT_GE(t.x1, 60);
        lines.push_back(t.text);
    }
    // Wrapped within the plot's 210 pixels, 6 to a character.
    EXPECT_EQ(lines, (std::vector<std::string>{"Aufladung: A = 4,98 ± 0,01 V;", "  τ = 1,002 ± 0,004 s;",
                                               "  C = 0,00 V (fest); R² = 0,9998"}));
    const auto box = c.surface.Of(RecordingSurface::Op::Rectangle);
    ASSERT_EQ(box.size(), 1u);
    // The plot ends at pixel 150, and the box stops two pixels above that.
    EXPECT_EQ(box[0].y2, 30 + 120 - 2);

    // With the inputs named, each readout begins with its own.
    c.surface.Clear();
    fits.Set({'B', charging, clAqua});
    fits.Paint(c.diagram, {"s", "V"}, NumberFormat{','}, true);
    // Continuation lines are indented by two spaces, so the prefix picks out the first line of
    // each readout.
    std::vector<std::string> named;
    for (const auto& t : c.surface.Of(RecordingSurface::Op::Text))
        if (t.text.rfind("A: ", 0) == 0 || t.text.rfind("B: ", 0) == 0) named.push_back(t.text.substr(0, 3));
    EXPECT_EQ(named, (std::vector<std::string>{"A: ", "B: "}));
}

TEST(WrappedReadout, BreaksAtTheSemicolonsOnly) {
    RecordingSurface s(300, 200, 6, 13);
    EXPECT_EQ(WrappedReadout(s, "Gerade: m = 1 V/s; b = 2 V; R² = 1", 1000),
              (std::vector<std::string>{"Gerade: m = 1 V/s; b = 2 V; R² = 1"}));
    // Room for 20 characters: the first part takes 18, and the b part would bring it to 27.
    // Indented, b and R² fit together on the second line.
    EXPECT_EQ(WrappedReadout(s, "Gerade: m = 1 V/s; b = 2 V; R² = 1", 6 * 20),
              (std::vector<std::string>{"Gerade: m = 1 V/s;", "  b = 2 V; R² = 1"}));
    // A part wider than the line stays whole.
    EXPECT_EQ(WrappedReadout(s, "abcdefghij", 6 * 3), (std::vector<std::string>{"abcdefghij"}));
}

TEST(FitColor, AvoidsThePensBackgroundAndOtherFits) {
    const TColor yt[] = {clYellow, clLime, clNavy, clGray, clSilver};
    const TColor first = FitColor({std::begin(yt), std::end(yt)});
    for (TColor t : yt) EXPECT_NE(first, t);
    std::vector<TColor> taken{std::begin(yt), std::end(yt)};
    // The first colour now counts as used, as it would once a fit is drawn in it.
    taken.push_back(first);
    const TColor second = FitColor(taken);
    EXPECT_NE(second, first);
    // A pen set to the first choice moves the fit to another.
    EXPECT_NE(FitColor({first}), first);
}

} // namespace
} // namespace kelvara
