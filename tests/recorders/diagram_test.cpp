/*
 * Checks what the chart paints and how it maps data to pixels by reading back the calls a
 * recording surface has noted, in their order. The fixture fixes the surface and letter sizes, so
 * that expected positions can be written as plain pixel numbers. Setters for ranges, steps and
 * most colours paint at once, so a test that counts or indexes calls clears the surface just
 * before the painting it is about. Two table-driven suites need no fixture: one proves which
 * setters repaint, the other how axis labels are written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "doubles/recording_surface.h"
#include "common/german_c_numbers.h"
#include "recorders/diagram.h"

using namespace kelvara;
using Op = RecordingSurface::Op;

namespace {

// 300 x 200 gives the plot area 60..270 across and 30..150 down; "W" is 6 x 13.
struct DiagramFixture : ::testing::Test {
    // Declared before the diagram, which is given a pointer to it, so the surface is destroyed
    // last.
    RecordingSurface surface{300, 200, 6, 13};
    TDiagram diagram;
    // Counts the paintings that setters start as well as direct calls of Paint; a test that needs
    // a fresh count sets it back to 0.
    int painted = 0;

    // The counter is attached after the canvas, so it counts only what the test itself sets off.
    void SetUp() override {
        diagram.SetCanvas(&surface);
        diagram.OnPainted = [this](TDiagram&) { ++painted; };
    }
    // Grid lines are known by their exact ends, from 150 up to 30; a stroke drawn downwards would
    // not be found. The positions keep the drawing order.
    std::vector<int> VerticalGridX() const {
        std::vector<int> xs;
        for (const auto& c : surface.Of(Op::Line))
            if (c.x1 == c.x2 && c.y1 == 150 && c.y2 == 30) xs.push_back(c.x1);
        return xs;
    }
    // The X axis line has the same ends as the lowest grid line, so 150 turns up twice in a full
    // painting.
    std::vector<int> HorizontalGridY() const {
        std::vector<int> ys;
        for (const auto& c : surface.Of(Op::Line))
            if (c.y1 == c.y2 && c.x1 == 60 && c.x2 == 270) ys.push_back(c.y1);
        return ys;
    }
    // The alignment tells the groups apart: X labels and the X caption are centred and hang from
    // their top, Y labels are right-aligned on the baseline.
    std::vector<std::string> TextsAligned(HAlign h, VAlign v) const {
        std::vector<std::string> out;
        for (const auto& c : surface.Of(Op::Text))
            if (c.halign == h && c.valign == v) out.push_back(c.text);
        return out;
    }
};

} // namespace

TEST(DiagramDefaults, ConstructionValuesAndFrameBeforeAnyPainting) {
    TDiagram d;
    EXPECT_EQ(d.Color(), clWindow);
    EXPECT_EQ(d.ColorGrid(), clGray);
    EXPECT_EQ(d.ColorText(), clBlack);
    EXPECT_EQ(d.ColorPoint(), clMaroon);
    EXPECT_EQ(d.ColorLine(), clGreen);
    EXPECT_FALSE(d.Sample());
    EXPECT_EQ(d.CaptionX(), "X-Achse");
    EXPECT_EQ(d.CaptionY(), "Y-Achse");
    EXPECT_EQ(d.Caption(), "Titel");
    EXPECT_EQ(d.Xmax(), 100);
    EXPECT_EQ(d.Xdiv(), 0);
    // Without a canvas the layout's ranges still reach the frame, so drawing from
    // start-up on maps through them and never divides by an empty range.
    d.SetXmax(10);
    d.SetYmax(5);
    // The starting frame matches a surface of 300 x 200. On the Y axis 2.5 of 5 is half of 120
    // pixels, so it lands at 150 - 60 = 90.
    EXPECT_EQ(d.DataToPixelX(10), 270);
    EXPECT_EQ(d.DataToPixelY(5), 30);
    EXPECT_EQ(d.DataToPixelY(2.5), 90);
}

TEST_F(DiagramFixture, PaintingFillsTheBackgroundThenRaisesOnPainted) {
    diagram.SetColor(clNavy);
    ASSERT_FALSE(surface.calls.empty());
    const auto& fill = surface.calls.front();
    EXPECT_EQ(fill.op, Op::FillRect);
    EXPECT_EQ(fill.brush, clNavy);
    // The fill covers the margins too, not just the plot, so old labels disappear with the old
    // curve.
    EXPECT_EQ(fill.x2, 300);
    EXPECT_EQ(fill.y2, 200);
    EXPECT_EQ(painted, 1);
    for (const auto& c : surface.Of(Op::Line)) EXPECT_EQ(c.pen, clGray);
    for (const auto& c : surface.Of(Op::Text)) EXPECT_EQ(c.font, clBlack);
}

TEST_F(DiagramFixture, AStepOfZeroGivesTenIntervals) {
    diagram.SetXmax(10);
    // The range of 10 is cut into ten steps of 21 pixels, 210 / 10. The setter's own painting is
    // the only one on record, or the positions would repeat.
    EXPECT_EQ(VerticalGridX(), (std::vector<int>{60, 81, 102, 123, 144, 165, 186, 207, 228, 249, 270}));
    EXPECT_EQ(diagram.Xdiv(), 0);
    // The step worked out for the painting, 10 / 10 = 1, is held in the frame; the property keeps
    // the 0 it was given.
    EXPECT_EQ(diagram.FrameXdiv, 1);
}

TEST_F(DiagramFixture, TheToleranceKeepsTheLastLineOfAccumulatedTenths) {
    diagram.SetXmax(1);
    surface.Clear();
    // Ten additions of 0.1 end at 0.9999999999999999, not 1. The eleventh line must still be
    // there, land on pixel 270 and be labelled "1.0".
    diagram.SetXdiv(0.1);
    const auto xs = VerticalGridX();
    ASSERT_EQ(xs.size(), 11u);
    EXPECT_EQ(xs.back(), 270);
    EXPECT_EQ(TextsAligned(HAlign::Center, VAlign::Top)[10], "1.0");
}

TEST_F(DiagramFixture, AQuarterStepLabelsWithOneDecimalRoundedHalfAwayFromZero) {
    // The automatic step is 0.25, so every second label is an exact tie: 0.25 must read 0.3 and
    // 1.25 must read 1.3, where rounding to even would give 0.2 and 1.2.
    diagram.SetXmax(2.5);
    diagram.SetYmax(2.5);
    surface.Clear();
    diagram.Paint();
    const std::vector<std::string> x{"0.0", "0.3", "0.5", "0.8", "1.0", "1.3", "1.5", "1.8", "2.0", "2.3", "2.5"};
    std::vector<std::string> y;
    // Y labels are padded to four characters and X labels to three, hence the extra blank.
    for (const auto& s : x) y.push_back(" " + s);
    auto texts = TextsAligned(HAlign::Center, VAlign::Top);
    texts.pop_back(); // the X caption
    EXPECT_EQ(texts, x);
    EXPECT_EQ(TextsAligned(HAlign::Right, VAlign::Baseline), y);
}

TEST_F(DiagramFixture, TheYtLayoutGrid) {
    diagram.SetXmax(10);
    diagram.SetYmax(5);
    surface.Clear();
    diagram.Paint();
    auto x = TextsAligned(HAlign::Center, VAlign::Top);
    // Eleven labels and, after them, the caption.
    ASSERT_EQ(x.size(), 12u);
    EXPECT_EQ(x[0], "  0");
    EXPECT_EQ(x[10], " 10");
    EXPECT_EQ(x[11], "X-Achse");
    // The X axis line comes first, then the Y grid from the bottom up.
    EXPECT_EQ(HorizontalGridY(), (std::vector<int>{150, 150, 138, 126, 114, 102, 90, 78, 66, 54, 42, 30}));
    const auto y = surface.Of(Op::Text);
    std::vector<RecordingSurface::Call> ylabels;
    for (const auto& c : y)
        if (c.halign == HAlign::Right) ylabels.push_back(c);
    ASSERT_EQ(ylabels.size(), 11u);
    // The step is 5 / 10 = 0.5, or 12 pixels, so the second label stands at 150 - 12 = 138, level
    // with its grid line.
    EXPECT_EQ(ylabels[1].text, " 0.5");
    EXPECT_EQ(ylabels[1].x1, 54); // left of the plot by the width of "W"
    EXPECT_EQ(ylabels[1].y1, 138);
    EXPECT_EQ(ylabels[10].text, " 5.0");
    // The X labels sit 4 pixels below the plot, the caption two text heights below.
    EXPECT_EQ(surface.Of(Op::Text)[0].y1, 154);
    // The X axis is written before the Y labels, so texts 0 to 10 are its labels and 11 its
    // caption. The caption is centred at (60 + 270) / 2 = 165, and 150 + 2 * 13 = 176.
    EXPECT_EQ(surface.Of(Op::Text)[11].x1, 165);
    EXPECT_EQ(surface.Of(Op::Text)[11].y1, 176);
}

TEST_F(DiagramFixture, TheYCaptionRunsUpwardsLeftOfTheLabelsAndTheTitleIsNeverDrawn) {
    diagram.SetCaption("Mein Titel");
    diagram.SetCaptionY("U in Volt");
    // Caption setters do not paint, so the new texts need this call, and it is the only painting
    // on record.
    diagram.Paint();
    const auto v = surface.Of(Op::VerticalText);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].text, "U in Volt");
    // Two text heights left of the plot, at 34, and half-way down it, at 90.
    EXPECT_EQ(v[0].x1, 60 - 2 * 13);
    EXPECT_EQ(v[0].y1, 120 / 2 + 30);
    EXPECT_EQ(v[0].halign, HAlign::Center);
    EXPECT_EQ(v[0].valign, VAlign::Bottom);
    for (const auto& t : surface.Texts()) EXPECT_NE(t, "Mein Titel");
}

TEST_F(DiagramFixture, EmptyCaptionsDrawNothing) {
    diagram.SetCaptionX("");
    diagram.SetCaptionY("");
    diagram.Paint();
    EXPECT_TRUE(surface.Of(Op::VerticalText).empty());
    for (const auto& t : surface.Texts()) EXPECT_FALSE(t.empty());
}

TEST_F(DiagramFixture, InvalidRangesKeepTheFrameAndStillRaiseOnPainted) {
    // A valid painting first, so that there is a frame to keep.
    diagram.SetXmax(10);
    surface.Clear();
    painted = 0;
    diagram.SetXmax(0); // not above Xmin
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(surface.Of(Op::FillRect).size(), 1u);
    EXPECT_TRUE(surface.Of(Op::Line).empty());
    EXPECT_TRUE(surface.Of(Op::Text).empty());
    // The mapping stays on the last valid range, 0 to 10, although Xmax is now 0. So 5 lands at 60
    // + 105 = 165, and an owner drawing in OnPainted never divides by the empty range.
    EXPECT_EQ(diagram.FrameXmax, 10);
    EXPECT_EQ(diagram.DataToPixelX(5), 165);
}

TEST_F(DiagramFixture, RangesThatAreNotFiniteEndThePaintingInsteadOfLoopingForever) {
    diagram.SetXmax(std::numeric_limits<double>::infinity());
    EXPECT_EQ(painted, 1);
    // Xmax is still infinite here, so neither axis has a usable range in this painting.
    diagram.SetYmax(std::nan(""));
    EXPECT_EQ(painted, 2);
}

TEST_F(DiagramFixture, MappingOfTheRangeEndsAndBeyondUnclipped) {
    diagram.SetYmax(5);
    EXPECT_EQ(diagram.DataToPixelY(5), 30);
    EXPECT_EQ(diagram.DataToPixelY(0), 150);
    // 259 / 51 is about 5.08, which is 121.9 pixels above the axis at 150. Values outside the
    // range are mapped on, not held at the edge.
    EXPECT_EQ(diagram.DataToPixelY(259 / 51.0), 28); // above the plot area
    EXPECT_EQ(diagram.DataToPixelY(-1), 174);
    surface.Clear();
    diagram.DrawLine(0, 0, 100, 259 / 51.0);
    const auto l = surface.Of(Op::Line);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].y2, 28);
}

// The owner's drawing stays off the margins: across always, upwards on a zoomed axis;
// the grid, labels and captions are drawn before the clip.
TEST_F(DiagramFixture, WhatTheOwnerDrawsIsClippedToThePlotTheGridIsNot) {
    // The vertical clip expected for each kind of Y labels. The lower and right bounds lie one
    // past the plot, 151 and 271, so strokes on its last row and column still show.
    struct Case {
        AxisLabels y;
        int top, bottom;
    };
    for (const Case& c : {Case{AxisLabels::Original, 0, 200}, Case{AxisLabels::Fitted, 30, 151}}) {
        diagram.SetLabels(AxisLabels::Fitted, c.y);
        surface.Clear();
        // Draws a single line, so the last line on record is the owner's and the ones before it
        // belong to the grid.
        diagram.OnPainted = [](TDiagram& d) { d.DrawLine(50, 50, 150, 150); };
        diagram.Paint();
        const auto lines = surface.Of(Op::Line);
        ASSERT_GE(lines.size(), 2u);
        for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_FALSE(lines[i].clipped) << i;
        const auto& trace = lines.back();
        EXPECT_TRUE(trace.clipped);
        EXPECT_EQ(trace.clipLeft, 60);
        EXPECT_EQ(trace.clipRight, 271);
        EXPECT_EQ(trace.clipTop, c.top);
        EXPECT_EQ(trace.clipBottom, c.bottom);
        for (const auto& t : surface.Of(Op::Text)) EXPECT_FALSE(t.clipped) << t.text;
        // Incremental drawing between paintings is clipped too; the next painting's
        // background is not.
        surface.Clear();
        diagram.DrawLine(0, 0, 200, 0);
        EXPECT_TRUE(surface.Of(Op::Line).back().clipped);
        // A painting without a handler must work too, and its background must reach the margins
        // although the clip was on until now.
        diagram.OnPainted = nullptr;
        diagram.Paint();
        EXPECT_FALSE(surface.Of(Op::FillRect).back().clipped);
    }
    // On the recorder's own ranges a marker at the plot's edge shows whole.
    diagram.SetLabels(AxisLabels::Original, AxisLabels::Original);
    diagram.Paint();
    surface.Clear();
    // The diamond reaches 4 pixels out from the corner at 60, 150, into both margins. A line drawn
    // in the same state is still clipped.
    diagram.DrawPoint(0, 0);
    for (const auto& l : surface.Of(Op::Line)) EXPECT_FALSE(l.clipped);
    surface.Clear();
    diagram.DrawLine(0, 0, 1, 1);
    EXPECT_TRUE(surface.Of(Op::Line).back().clipped);
}

TEST(DiagramMapping, RoundsTiesToEven) {
    // The margins take 60 pixels on the left and 30 on the right, so 190 leaves exactly 100 and
    // ties are easy to make.
    RecordingSurface s(190, 200); // plot width 100
    TDiagram d;
    d.SetCanvas(&s);
    d.SetXmax(200);
    // x / 2 pixels: 0.5, 1.5, 2.5, 3.5 go to 0, 2, 2, 4.
    EXPECT_EQ(d.DataToPixelX(1) - 60, 0);
    // Rounding half up would give 3 here instead of 2. Labels follow another rule and round ties
    // away from zero.
    EXPECT_EQ(d.DataToPixelX(3) - 60, 2);
    EXPECT_EQ(d.DataToPixelX(5) - 60, 2);
    EXPECT_EQ(d.DataToPixelX(7) - 60, 4);
}

TEST_F(DiagramFixture, LinesAndDiamondsUseTheirColoursAndTheCanvasPenMode) {
    diagram.SetColorLine(clLime);
    diagram.SetColorPoint(clYellow);
    EXPECT_EQ(painted, 0); // stored only
    // Set on the canvas, not the diagram: drawing lines and points must leave the mode as it finds
    // it.
    diagram.GetCanvas()->SetPenMode(PenMode::Xor);
    surface.Clear();
    diagram.DrawLine(0, 0, 50, 50);
    diagram.DrawPoint(50, 50);
    const auto l = surface.Of(Op::Line);
    // One line and the four sides of the diamond.
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].pen, clLime);
    EXPECT_EQ(l[0].mode, PenMode::Xor);
    EXPECT_EQ((std::vector<int>{l[0].x1, l[0].y1, l[0].x2, l[0].y2}), (std::vector<int>{60, 150, 165, 90}));
    // The sides run from the top clockwise, each starting where the last ended, 4 pixels from the
    // centre at 165, 90.
    const std::vector<std::vector<int>> diamond{{165, 86, 169, 90}, {169, 90, 165, 94}, {165, 94, 161, 90},
                                                {161, 90, 165, 86}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((std::vector<int>{l[i + 1].x1, l[i + 1].y1, l[i + 1].x2, l[i + 1].y2}), diamond[i]);
        EXPECT_EQ(l[i + 1].pen, clYellow);
        EXPECT_EQ(l[i + 1].mode, PenMode::Xor);
    }
}

TEST_F(DiagramFixture, SampleDrawsThePreviewLineAndPointAfterTheGrid) {
    diagram.SetSample(true);
    const auto l = surface.Of(Op::Line);
    ASSERT_GE(l.size(), 5u);
    // The preview is one line followed by the point's four strokes, so it is fifth from the end.
    const auto& preview = l[l.size() - 5];
    EXPECT_EQ(preview.pen, clGreen);
    EXPECT_EQ(preview.x1, diagram.DataToPixelX(10));
    EXPECT_EQ(preview.y2, diagram.DataToPixelY(25));
    EXPECT_EQ(l.back().pen, clMaroon);
}

TEST_F(DiagramFixture, ResizingTakesEffectAtTheNextPainting) {
    diagram.SetXmax(10);
    surface.Resize(400, 300);
    // The size is read only when painting, so lines added in between still fit the grid on
    // display.
    EXPECT_EQ(diagram.DataToPixelX(10), 270); // the old frame until the painting
    diagram.Paint();
    // The margins stay fixed: 400 - 90 = 310 across and 300 - 80 = 220 down.
    EXPECT_EQ(diagram.PlotWidth, 310);
    EXPECT_EQ(diagram.PlotHeight, 220);
    EXPECT_EQ(diagram.DataToPixelX(10), 370);
}

struct SetterCase {
    const char* name;
    // Must pass the value a new diagram already has, or the first half of the test sees a
    // painting.
    std::function<void(TDiagram&)> setSame;
    std::function<void(TDiagram&)> setOther;
    bool repaints;
};

class DiagramSetters : public ::testing::TestWithParam<SetterCase> {};

TEST_P(DiagramSetters, RepaintAtOnceOnlyWhenTheValueChanges) {
    const auto& p = GetParam();
    RecordingSurface s;
    TDiagram d;
    d.SetCanvas(&s);
    int painted = 0;
    // Shows that the painting happens before the setter returns, not at some later time.
    bool insideSetter = false;
    bool paintedInside = false;
    d.OnPainted = [&](TDiagram& sender) {
        EXPECT_EQ(&sender, &d);
        ++painted;
        paintedInside = insideSetter;
    };
    p.setSame(d);
    EXPECT_EQ(painted, 0);
    insideSetter = true;
    p.setOther(d);
    insideSetter = false;
    EXPECT_EQ(painted, p.repaints ? 1 : 0);
    EXPECT_EQ(paintedInside, p.repaints);
}

// A changed default in the diagram must be changed here as well. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllProperties, DiagramSetters,
    ::testing::Values(
        SetterCase{"Color", [](TDiagram& d) { d.SetColor(clWindow); }, [](TDiagram& d) { d.SetColor(clNavy); }, true},
        SetterCase{"ColorGrid", [](TDiagram& d) { d.SetColorGrid(clGray); }, [](TDiagram& d) { d.SetColorGrid(clSilver); }, true},
        SetterCase{"ColorText", [](TDiagram& d) { d.SetColorText(clBlack); }, [](TDiagram& d) { d.SetColorText(clSilver); }, true},
        SetterCase{"Sample", [](TDiagram& d) { d.SetSample(false); }, [](TDiagram& d) { d.SetSample(true); }, true},
        SetterCase{"Xmin", [](TDiagram& d) { d.SetXmin(0); }, [](TDiagram& d) { d.SetXmin(1); }, true},
        SetterCase{"Xmax", [](TDiagram& d) { d.SetXmax(100); }, [](TDiagram& d) { d.SetXmax(10); }, true},
        SetterCase{"Xdiv", [](TDiagram& d) { d.SetXdiv(0); }, [](TDiagram& d) { d.SetXdiv(5); }, true},
        SetterCase{"Ymin", [](TDiagram& d) { d.SetYmin(0); }, [](TDiagram& d) { d.SetYmin(-1); }, true},
        SetterCase{"Ymax", [](TDiagram& d) { d.SetYmax(100); }, [](TDiagram& d) { d.SetYmax(5); }, true},
        SetterCase{"Ydiv", [](TDiagram& d) { d.SetYdiv(0); }, [](TDiagram& d) { d.SetYdiv(1); }, true},
        SetterCase{"ColorPoint", [](TDiagram& d) { d.SetColorPoint(clMaroon); }, [](TDiagram& d) { d.SetColorPoint(clRed); }, false},
        SetterCase{"ColorLine", [](TDiagram& d) { d.SetColorLine(clGreen); }, [](TDiagram& d) { d.SetColorLine(clRed); }, false},
        SetterCase{"CaptionX", [](TDiagram& d) { d.SetCaptionX("X-Achse"); }, [](TDiagram& d) { d.SetCaptionX("t"); }, false},
        SetterCase{"CaptionY", [](TDiagram& d) { d.SetCaptionY("Y-Achse"); }, [](TDiagram& d) { d.SetCaptionY("U"); }, false},
        SetterCase{"Caption", [](TDiagram& d) { d.SetCaption("Titel"); }, [](TDiagram& d) { d.SetCaption("T"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LabelCase {
    double value;
    int decimals;
    // A minimum, not a limit: 12345.6 without decimals comes out as "12346" although the width is
    // 3.
    int width;
    const char* text;
};

class DiagramLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(DiagramLabels, FixedPointWithAPointRightAligned) {
    const auto& p = GetParam();
    EXPECT_EQ(TDiagram::LabelText(p.value, p.decimals, p.width), p.text);
}

// The table includes a carry into a new digit, 9.96 to "10.0", and a small negative value that
// rounds to zero and must lose its minus sign.
INSTANTIATE_TEST_SUITE_P(Table, DiagramLabels,
                         ::testing::Values(LabelCase{0, 0, 3, "  0"}, LabelCase{10, 0, 3, " 10"},
                                           LabelCase{0.25, 1, 3, "0.3"}, LabelCase{1.25, 1, 4, " 1.3"},
                                           LabelCase{0.75, 1, 3, "0.8"}, LabelCase{-0.25, 1, 4, "-0.3"},
                                           LabelCase{9.96, 1, 3, "10.0"}, LabelCase{12345.6, 0, 3, "12346"},
                                           LabelCase{0.1 + 0.2, 1, 4, " 0.3"}, LabelCase{86400, 0, 3, "86400"},
                                           LabelCase{-0.01, 1, 4, " 0.0"}, LabelCase{5.5, 2, 4, "5.50"},
                                           // the last of ten added tenths, and the two-hour axis
                                           LabelCase{0.9999999999999999, 1, 3, "1.0"},
                                           LabelCase{720, 0, 3, "720"}, LabelCase{7200, 0, 3, "7200"}));

// Qt sets the C library's locale to the user's: on a German desktop "%e" writes a comma.
TEST_P(DiagramLabels, ReadTheSameWhenTheCLibraryWritesNumbersTheGermanWay) {
    // Being in the same suite, this runs on every row of the table above and expects the same
    // text.
    const auto& p = GetParam();
    const test::GermanCNumbers german;
    // Without the locale the comma cannot be provoked, so the case is reported as skipped instead
    // of passing without having tested anything.
    if (!german.ok) GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(TDiagram::LabelText(p.value, p.decimals, p.width), p.text);
}

TEST(DiagramLabelDecimals, WholeStepsNoneZeroMinimumOneElseByTheMinimum) {
    EXPECT_EQ(TDiagram::LabelDecimals(0, 1), 0);
    EXPECT_EQ(TDiagram::LabelDecimals(0, 720), 0);
    EXPECT_EQ(TDiagram::LabelDecimals(0, 0.5), 1);
    EXPECT_EQ(TDiagram::LabelDecimals(2.5, 0.25), 1);
    // For a fractional step the count grows with the size of the minimum, not the fineness of the
    // step: 10 gives two, -100 gives three with its sign ignored, while 2.5 with a step of 0.25
    // stays at one.
    EXPECT_EQ(TDiagram::LabelDecimals(10, 0.5), 2);
    EXPECT_EQ(TDiagram::LabelDecimals(-100, 0.5), 3);
    EXPECT_EQ(TDiagram::LabelDecimals(0.1, 0.5), 0); // would be negative
}
