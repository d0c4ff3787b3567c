/*
 * Paints the analog meter onto a surface that records each drawing call, then compares the
 * recorded lines, texts and rectangles with worked-out pixel positions. Most tests set up a meter
 * of 197 x 129, paint it once and read the calls back in drawing order, which is how ticks,
 * needle, labels and number are told apart. Others hook the repaint callbacks to see which setters
 * ask for a repaint and what state the painting then finds. The expected pixels depend on the
 * meter's size and on rounding halves to even.
 */
#include "paint/analog_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <string>
#include <vector>

#include "doubles/recording_surface.h"

using namespace kelvara;
using Op = RecordingSurface::Op;

namespace {

// Comparison goes member by member, so direction counts: the same line drawn from its other end is
// not equal.
struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
    friend void PrintTo(const Segment& l, std::ostream* os) {
        *os << "(" << l.x1 << ", " << l.y1 << ") - (" << l.x2 << ", " << l.y2 << ")";
    }
};

struct Placed {
    int x, y;
    std::string text;
    bool operator==(const Placed&) const = default;
    friend void PrintTo(const Placed& p, std::ostream* os) { *os << "\"" << p.text << "\" at (" << p.x << ", " << p.y << ")"; }
};

// Keeps the drawing order, which the tests rely on: ticks from left to right, each major one
// followed by its minor ones, and the needle last.
std::vector<Segment> Lines(const RecordingSurface& s) {
    std::vector<Segment> out;
    for (const auto& c : s.Of(Op::Line)) out.push_back({c.x1, c.y1, c.x2, c.y2});
    return out;
}

// In a full paint the caption comes first, then the scale labels from left to right, then the
// number on the band.
std::vector<Placed> Texts(const RecordingSurface& s) {
    std::vector<Placed> out;
    for (const auto& c : s.Of(Op::Text)) out.push_back({c.x1, c.y1, c.text});
    return out;
}

// The needle is the last line drawn, the only one from the pivot.
Segment Needle(const RecordingSurface& s) { return Lines(s).back(); }

RecordingSurface Painted(const TAnal& meter) {
    RecordingSurface s(meter.Width(), meter.Height());
    meter.Paint(s);
    return s;
}

// The value stays at 0 and the maximum at 255, so the needle of this meter rests at 45 degrees
// unless a test moves it.
TAnal PageMeter() {
    TAnal m;
    m.SetBounds(197, 129);
    m.SetCaption("A-Eingang");
    return m;
}

} // namespace

TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
    // 0.5 and 2.5 go down to 0 and 2 while 1.5 goes up to 2; std::lround would give 1 and 3 for
    // the first two. Values that are not exact halves round to the nearest number as usual.
    const std::vector<std::pair<double, int>> cases{
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-66.89, -67}};
    for (const auto& [x, expected] : cases) EXPECT_EQ(RoundHalfEven(x), expected) << x;
}

TEST(AnalogMeter, ConstructorSetsThePublishedDefaults) {
    // The table of setters further down depends on these defaults, since its "equal" rows set the
    // same values again.
    const TAnal m;
    EXPECT_EQ(m.Width(), 190);
    EXPECT_EQ(m.Height(), 145);
    EXPECT_EQ(m.BKColor(), clWindow);
    EXPECT_EQ(m.BBColor(), clInactiveCaption);
    EXPECT_EQ(m.NeedleColor(), clBlack);
    EXPECT_EQ(m.Value(), 0);
    EXPECT_EQ(m.Max(), 255);
    EXPECT_EQ(m.Minor(), 1);
    EXPECT_EQ(m.Scale(), "0;1;2;3;4;5");
    EXPECT_EQ(m.Caption(), "Volt");
}

TEST(AnalogMeter, PageSizeTicksLabelsCaptionAndNumberStandWhereTheGeometryPutsThem) {
    // 197 x 129: S 163, D 90, cx 98, cy 127, R -110.
    const auto s = Painted(PageMeter());
    const auto lines = Lines(s);
    // Six major ticks with one minor tick after each but the last, then the needle.
    ASSERT_EQ(lines.size(), 6u + 5u + 1u);
    // A major tick runs outwards from 0.86 R to R. At 45 degrees the inner end lies 110 * 0.86 *
    // 0.7071 = 66.89, rounded 67, from the pivot both ways, giving 98 - 67 = 31 and 127 - 67 = 60.
    // The outer end lies 78 away, at 20 and 49.
    EXPECT_EQ(lines[0], (Segment{31, 60, 20, 49}));   // 45 degrees
    EXPECT_EQ(lines[4], (Segment{83, 34, 81, 18}));   // 81 degrees
    EXPECT_EQ(lines[5], (Segment{98, 26, 98, 32}));   // minor tick at 90 degrees
    EXPECT_EQ(lines[10], (Segment{165, 60, 176, 49})); // 135 degrees

    const auto texts = Texts(s);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], (Placed{98, 70, "A-Eingang"}));
    // Labels stand at 1.1 R, so at 45 degrees they are 121 * 0.7071 = 85.56, rounded 86, from the
    // pivot: 98 - 86 = 12 and 127 - 86 = 41.
    EXPECT_EQ(texts[1], (Placed{12, 41, "0"}));
    EXPECT_EQ(texts[3], (Placed{79, 7, "2"}));
    EXPECT_EQ(texts[6], (Placed{184, 41, "5"}));
    EXPECT_EQ(texts[7], (Placed{98, 110, "0"}));
}

TEST(AnalogMeter, NeedleTipFollowsTheValueAndIsNotClamped) {
    struct Case { int value; int tipX, tipY; };
    // The needle turns through 90 degrees over the range, so its angle is 45 + 90 * value / 255.
    // For 300 that is about 150.9 degrees, past the last tick, and for -10 about 41.5, before the
    // first.
    const Case cases[] = {{0, 20, 49}, {128, 98, 17}, {255, 176, 49}, {300, 194, 73}, {-10, 16, 54}};
    for (const auto& c : cases) {
        TAnal m = PageMeter();
        m.SetValue(c.value);
        EXPECT_EQ(Needle(Painted(m)), (Segment{98, 127, c.tipX, c.tipY})) << c.value;
    }
}

TEST(AnalogMeter, GeometryFollowsTheSizeAtCreation) {
    // 190 x 145: S 167, D 92, cx 95, cy 130, R -113.
    const TAnal m;
    const auto s = Painted(m);
    // Here the tip is 113 * 0.7071 = 79.9, rounded 80, from the pivot both ways.
    EXPECT_EQ(Needle(s), (Segment{95, 130, 95 - 80, 130 - 80}));
    const auto rects = s.Of(Op::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].x2, 190);
    // Dial and band share the edge at 92, so they fill the whole height without a gap.
    EXPECT_EQ(rects[0].y2, 92);
    EXPECT_EQ(rects[1].y1, 92);
    EXPECT_EQ(rects[1].y2, 145);
    const auto texts = Texts(s);
    // Caption and number keep a fixed distance of 20 pixels above and below that edge: 92 - 20 =
    // 72 and 92 + 20 = 112.
    EXPECT_EQ(texts.front(), (Placed{95, 72, "Volt"}));
    EXPECT_EQ(texts.back(), (Placed{95, 112, "0"}));
}

TEST(AnalogMeter, DialAndBandAreFilledInTheirColoursAndTheBandCoversThePivot) {
    TAnal m = PageMeter();
    m.SetBKColor(clYellow);
    m.SetBBColor(clTeal);
    m.SetNeedleColor(clRed);
    const auto s = Painted(m);
    const auto rects = s.Of(Op::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    // Pen and brush have the same colour, so neither area shows a border.
    EXPECT_EQ(rects[0].pen, clYellow);
    EXPECT_EQ(rects[0].brush, clYellow);
    EXPECT_EQ(rects[1].pen, clTeal);
    EXPECT_EQ(rects[1].brush, clTeal);
    EXPECT_EQ((Segment{rects[1].x1, rects[1].y1, rects[1].x2, rects[1].y2}), (Segment{0, 90, 197, 129}));
    // Order: dial, ticks, needle, band over the needle's foot, number on the band.
    ASSERT_EQ(s.calls.back().op, Op::Text);
    EXPECT_EQ(s.calls.back().brush, clTeal);
    EXPECT_EQ(s.calls[s.calls.size() - 2].op, Op::Rectangle);
    EXPECT_EQ(s.calls[s.calls.size() - 3].pen, clRed);
    EXPECT_EQ(Lines(s)[0].x1, 31);
    // The ticks stay black although the needle was set to red.
    EXPECT_EQ(s.Of(Op::Line)[0].pen, clBlack);
    for (const auto& t : s.Of(Op::Text)) {
        // Opaque text fills its own background, which is why the number needs the band's colour as
        // its brush.
        EXPECT_TRUE(t.opaque);
        EXPECT_EQ(t.halign, HAlign::Center);
        EXPECT_EQ(t.valign, VAlign::Top);
        EXPECT_EQ(t.font, clWindowText);
    }
}

TEST(AnalogMeter, ScaleLabelsAndTickCounts) {
    struct Case {
        std::string scale;
        int minor;
        std::vector<std::string> labels;
        size_t minorTicks;
    };
    // A scale without a semicolon puts its one label at both ends, and a trailing semicolon gives
    // an empty last label. The comma is part of a label, not a separator. Minor ticks come per
    // gap: six labels have five gaps, so 10 each make 50.
    const Case cases[] = {
        {"Volt", 1, {"Volt", "Volt"}, 1},
        {"0;1;", 1, {"0", "1", ""}, 2},
        {"0;0,5;1;1,5;2;2,5", 1, {"0", "0,5", "1", "1,5", "2", "2,5"}, 5},
        {"0;1;2;3;4;5", 0, {"0", "1", "2", "3", "4", "5"}, 0},
        {"0;1;2;3;4;5", 10, {"0", "1", "2", "3", "4", "5"}, 50},
    };
    for (const auto& c : cases) {
        TAnal m = PageMeter();
        m.SetScale(c.scale);
        m.SetMinor(c.minor);
        const auto s = Painted(m);
        const auto texts = Texts(s);
        std::vector<std::string> labels;
        // Leaves out the first text, the caption, and the last, the number on the band.
        for (size_t i = 1; i + 1 < texts.size(); ++i) labels.push_back(texts[i].text);
        EXPECT_EQ(labels, c.labels) << c.scale;
        EXPECT_EQ(Lines(s).size(), c.labels.size() + c.minorTicks + 1) << c.scale << " minor " << c.minor;
        // The first and last label stand at 45 and 135 degrees whatever the scale.
        EXPECT_EQ(texts[1], (Placed{12, 41, c.labels.front()})) << c.scale;
        EXPECT_EQ(texts[texts.size() - 2], (Placed{184, 41, c.labels.back()})) << c.scale;
    }
}

TEST(AnalogMeter, MinorTicksRunBetweenTheMajorTicksAndNoneAfterTheLast) {
    TAnal m = PageMeter();
    m.SetScale("0;5");
    m.SetMinor(10);
    const auto lines = Lines(Painted(m));
    // One major tick, its ten minor ones, the closing major tick and the needle, so the last major
    // tick has index 11.
    ASSERT_EQ(lines.size(), 1u + 10u + 1u + 1u);
    EXPECT_EQ(lines[0], (Segment{31, 60, 20, 49}));
    EXPECT_EQ(lines[11], (Segment{165, 60, 176, 49}));
    // Each minor tick runs inwards from 0.92 R to 0.86 R (about 101 and 95 pixels), and
    // they step from left to right.
    for (int i = 1; i <= 10; ++i) {
        const auto& l = lines[i];
        // Rounding both coordinates to whole pixels can shift a point by up to about 0.71, hence
        // the tolerance of 0.8.
        EXPECT_NEAR(std::hypot(l.x1 - 98, l.y1 - 127), 101.2, 0.8) << i;
        EXPECT_NEAR(std::hypot(l.x2 - 98, l.y2 - 127), 94.6, 0.8) << i;
        EXPECT_GT(l.x1, lines[i - 1].x1) << i;
    }
    EXPECT_LT(lines[10].x1, 165);
}

TEST(AnalogMeter, SettersRepaintOnlyOnAChangeOfAValidValue) {
    struct Case {
        const char* what;
        std::function<void(TAnal&)> set;
        bool repaints;
    };
    // The rows mark the limits: a maximum has to be above 1, the minor ticks lie within 0 to 10,
    // and a scale needs at least three characters. Counts per volt of zero or less mean off, so
    // they change nothing on a meter that shows no volts, whatever the separator.
    const std::vector<Case> cases{
        {"value changed", [](TAnal& m) { m.SetValue(12); }, true},
        {"value equal", [](TAnal& m) { m.SetValue(0); }, false},
        {"caption changed", [](TAnal& m) { m.SetCaption("B-Eingang"); }, true},
        {"caption equal", [](TAnal& m) { m.SetCaption("Volt"); }, false},
        {"background changed", [](TAnal& m) { m.SetBKColor(clSilver); }, true},
        {"background equal", [](TAnal& m) { m.SetBKColor(clWindow); }, false},
        {"band changed", [](TAnal& m) { m.SetBBColor(clSilver); }, true},
        {"band equal", [](TAnal& m) { m.SetBBColor(clInactiveCaption); }, false},
        {"needle changed", [](TAnal& m) { m.SetNeedleColor(clRed); }, true},
        {"needle equal", [](TAnal& m) { m.SetNeedleColor(clBlack); }, false},
        {"max 2", [](TAnal& m) { m.SetMax(2); }, true},
        {"max 1", [](TAnal& m) { m.SetMax(1); }, false},
        {"max -5", [](TAnal& m) { m.SetMax(-5); }, false},
        {"max equal", [](TAnal& m) { m.SetMax(255); }, false},
        {"minor 0", [](TAnal& m) { m.SetMinor(0); }, true},
        {"minor 10", [](TAnal& m) { m.SetMinor(10); }, true},
        {"minor 11", [](TAnal& m) { m.SetMinor(11); }, false},
        {"minor -1", [](TAnal& m) { m.SetMinor(-1); }, false},
        {"minor equal", [](TAnal& m) { m.SetMinor(1); }, false},
        {"scale of 3", [](TAnal& m) { m.SetScale("0;1"); }, true},
        {"scale of 2", [](TAnal& m) { m.SetScale("01"); }, false},
        {"scale empty", [](TAnal& m) { m.SetScale(""); }, false},
        {"scale equal", [](TAnal& m) { m.SetScale("0;1;2;3;4;5"); }, false},
        {"band volts on", [](TAnal& m) { m.SetBandVolts(51.0, ','); }, true},
        {"band volts off as before", [](TAnal& m) { m.SetBandVolts(0.0, '.'); }, false},
        {"band volts negative, off", [](TAnal& m) { m.SetBandVolts(-51.0, '.'); }, false},
    };
    for (const auto& c : cases) {
        TAnal m;
        const TAnal before = m;
        int paints = 0;
        // No OnValueRepaint is set, so a changed value is reported here as well.
        m.OnRepaint = [&] { ++paints; };
        c.set(m);
        EXPECT_EQ(paints, c.repaints ? 1 : 0) << c.what;
        // A refused or equal value must also leave the stored settings as they were.
        if (!c.repaints) {
            EXPECT_EQ(m.Max(), before.Max()) << c.what;
            EXPECT_EQ(m.Minor(), before.Minor()) << c.what;
            EXPECT_EQ(m.Scale(), before.Scale()) << c.what;
        }
    }
}

TEST(AnalogMeter, TheRepaintSeesTheNewValue) {
    TAnal m = PageMeter();
    RecordingSurface s(197, 129);
    // The handler paints from inside the setter, so the setter has to store the new value before
    // it calls the handler.
    m.OnRepaint = [&] { m.Paint(s); };
    m.SetValue(255);
    ASSERT_FALSE(s.calls.empty());
    EXPECT_EQ(s.Texts().back(), "255");
    EXPECT_EQ(Needle(s), (Segment{98, 127, 176, 49}));
}

TEST(AnalogMeter, TheBandShowsTheVoltageAfterTheCountOnTheScaleGiven) {
    struct Case {
        int value;
        double countsPerVolt;
        char separator;
        const char* band;
        const char* volts;
    };
    // Volts are the count divided by the counts per volt, with two decimals: 171 / 51 = 3.353
    // gives 3,35 and 171 / 102 = 1.676 gives 1,68. With 0.0 the band shows the count alone and the
    // volt text is empty.
    const Case cases[] = {
        {171, 51.0, ',', "171  =  3,35 V", "3,35"},  {171, 102.0, ',', "171  =  1,68 V", "1,68"},
        {255, 51.0, ',', "255  =  5,00 V", "5,00"},  {255, 102.0, '.', "255  =  2.50 V", "2.50"},
        {0, 51.0, ',', "0  =  0,00 V", "0,00"},      {128, 0.0, ',', "128", ""},
        {-10, 51.0, ',', "-10  =  -0,20 V", "-0,20"},
    };
    for (const auto& c : cases) {
        TAnal m = PageMeter();
        m.SetValue(c.value);
        m.SetBandVolts(c.countsPerVolt, c.separator);
        EXPECT_EQ(m.VoltText(), c.volts) << c.band;
        // Still centred under the pivot, where the count alone stood.
        EXPECT_EQ(Texts(Painted(m)).back(), (Placed{98, 110, c.band}));
    }
}

TEST(AnalogMeter, TheBandFollowsAValueSetAfterTheScaleAndAScaleChangedLater) {
    TAnal m = PageMeter();
    RecordingSurface s(197, 129);
    m.OnRepaint = [&] { m.Paint(s); };
    m.SetBandVolts(51.0, ',');
    m.SetValue(102);
    // The surface collects the calls of all repaints, so the last text belongs to the latest one.
    EXPECT_EQ(s.Texts().back(), "102  =  2,00 V");
    m.SetBandVolts(102.0, ',');
    EXPECT_EQ(s.Texts().back(), "102  =  1,00 V");
}

TEST(AnalogMeter, ANewValueAloneIsToldToTheValueRepaintOtherChangesToTheFullOne) {
    TAnal m = PageMeter();
    int full = 0, value = 0;
    m.OnRepaint = [&] { ++full; };
    m.OnValueRepaint = [&] { ++value; };
    // The second call sets the same value and must not be counted.
    m.SetValue(40);
    m.SetValue(40);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(full, 0);
    m.SetScale("0;0,5;1;1,5;2;2,5");
    m.SetCaption("B-Eingang");
    EXPECT_EQ(full, 2);
    EXPECT_EQ(value, 1);
    m.OnValueRepaint = nullptr;
    // Without a value handler the new value falls back to the full repaint, so the display is
    // still updated.
    m.SetValue(41);
    EXPECT_EQ(full, 3);
}

TEST(AnalogMeter, TheDialHoldsNothingOfTheValueAndTheValuePartIsNeedleBandAndNumber) {
    TAnal m = PageMeter();
    m.SetValue(200);
    RecordingSurface dial(197, 129), value(197, 129);
    // The split lets the unchanging dial be painted apart from the parts that move with the value.
    m.PaintDial(dial);
    m.PaintValue(value);
    for (const std::string& text : dial.Texts()) EXPECT_NE(text, "200");
    EXPECT_EQ(value.Texts(), std::vector<std::string>{"200"});
    ASSERT_EQ(Lines(value).size(), 1u);
    EXPECT_EQ(Lines(value).front(), Needle(Painted(m)));
    // Together they are the whole paint, in its order.
    std::vector<Segment> together = Lines(dial);
    // The dial has to come first: its ticks precede the needle in the full paint, and the order of
    // the segments is compared too.
    together.push_back(Lines(value).front());
    EXPECT_EQ(together, Lines(Painted(m)));
    std::vector<Placed> texts = Texts(dial);
    for (const Placed& t : Texts(value)) texts.push_back(t);
    EXPECT_EQ(texts, Texts(Painted(m)));
}
