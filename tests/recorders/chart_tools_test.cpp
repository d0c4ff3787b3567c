#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "doubles/fake_clock.h"
#include "doubles/recording_surface.h"
#include "hardware/device.h"
#include "recorders/bit_recorder.h"
#include "recorders/chart_tools.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/voltage_scale.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"

// Cursors, their readout, zoom and scroll, and earlier sweeps, on recorders whose kept
// samples the test writes itself, painted on the recording surface.

using namespace kelvara;
using Op = RecordingSurface::Op;

namespace {

constexpr NumberFormat German{','};

// One object plays both timer and switch, so the rigs pass it twice. SetStateOn only stores the
// state and notifies nobody; a test has to call SwitchChanged itself after changing it.
struct Controls final : RecorderTimer, RecorderSwitch {
    bool running = false, on = false;
    void Enable() override { running = true; }
    void Disable() override { running = false; }
    bool Enabled() const override { return running; }
    void SetInterval(int) override {}
    bool StateOn() const override { return on; }
    void SetStateOn(bool state) override { on = state; }
};

struct YtRig {
    YtRig() {
        YtRecorder::ApplyLayout(diagram);
        diagram.SetCanvas(&surface);
        // Ten samples 100 ms apart: A climbs by 25 counts a sample, B stays at 200.
        for (int i = 0; i < 10; ++i) rec.YtSamples[static_cast<size_t>(i)] = {uint8_t(25 * i), 200, 0, 0, 100 * i};
        // The count tells how much of the buffer is valid, so samples written by hand do not exist
        // for the recorder until it is set.
        rec.YtCount = 10;
        diagram.Paint();
    }
    FakeClock clock;
    Device device{clock};
    VoltageScale scale; // 51 counts per volt
    TDiagram diagram;
    RecordingSurface surface{300, 200};
    Controls controls;
    YtRecorder rec{device, clock, scale, diagram, controls, controls};
};

// Starts with no points and unpainted; a test fills and paints it as it needs.
struct XyRig {
    XyRig() {
        XyRecorder::ApplyLayout(diagram);
        diagram.SetCanvas(&surface);
    }
    FakeClock clock;
    Device device{clock};
    VoltageScale scale;
    TDiagram diagram;
    RecordingSurface surface{300, 200};
    Controls controls;
    XyRecorder rec{device, scale, diagram, controls, controls, German};
};

// Compares whole texts, not parts of them, so blanks within a label count.
bool HasText(const RecordingSurface& s, const std::string& text) {
    const auto t = s.Texts();
    return std::find(t.begin(), t.end(), text) != t.end();
}

} // namespace

TEST(CursorReadout, YtShowsTheNearestSamplesAndTheStatisticsBetweenTheCursors) {
    YtRig rig;
    // Toggle shows the cursors at thirds of the given range; Set then moves them to where the test
    // wants them.
    rig.rec.Cursors.Toggle(0, 1);
    rig.rec.Cursors.Set(0, 0.21); // nearest: the sample at 0.2 s (A = 50 counts)
    rig.rec.Cursors.Set(1, 0.56); // nearest: 0.6 s (150 counts); between them 0.3 to 0.5 s
    struct Case {
        int channel;
        std::vector<std::string> lines;
    };
    // The times are the cursors' own positions, not those of the samples found: dt = 0.56 - 0.21 =
    // 0.35 s, and 1/0.35 = 2.857 Hz.
    const std::vector<std::string> times = {"t1 = 0,210 s   t2 = 0,560 s", "dt = 0,350 s   1/dt = 2,857 Hz"};
    // Voltages are counts divided by 51: 50 gives 0.98 V, 150 gives 2.94 V, and their difference
    // of 100 gives 1.96 V. The statistics use the samples lying between the cursor times, here 75,
    // 100 and 125 counts, hence 1.47, 2.45 and a mean of 1.96 V.
    const std::vector<std::string> a = {"A: U1 = 0,98 V   U2 = 2,94 V   dU = 1,96 V",
                                        "A: Min 1,47 V   Max 2,45 V   Mittel 1,96 V"};
    const std::vector<std::string> b = {"B: U1 = 3,92 V   U2 = 3,92 V   dU = 0,00 V",
                                        "B: Min 3,92 V   Max 3,92 V   Mittel 3,92 V"};
    const auto join = [](std::vector<std::string> x, const std::vector<std::string>& y) {
        x.insert(x.end(), y.begin(), y.end());
        return x;
    };
    // With both channels the two time lines come once, followed by the lines of A and then of B.
    const Case cases[] = {
        {YtRecorder::ChannelA, join(times, a)},
        {YtRecorder::ChannelB, join(times, b)},
        {YtRecorder::ChannelAB, join(join(times, a), b)},
    };
    for (const Case& c : cases) {
        rig.rec.ytchannelChange(c.channel);
        EXPECT_EQ(rig.rec.CursorReadout(German), c.lines) << c.channel;
    }
    EXPECT_EQ(rig.rec.CursorReadout(PlainNumbers)[0], "t1 = 0.210 s   t2 = 0.560 s");

    // Without samples between them there are no statistics; without samples only the times.
    rig.rec.Cursors.Set(1, 0.22);
    rig.rec.ytchannelChange(YtRecorder::ChannelA);
    // No sample lies between 0.21 and 0.22 s, so the line with Min, Max and Mittel drops out and
    // two time lines plus one voltage line remain.
    EXPECT_EQ(rig.rec.CursorReadout(German).size(), 3u);
    rig.rec.YtCount = 0;
    EXPECT_EQ(rig.rec.CursorReadout(German).size(), 2u);
}

TEST(CursorReadout, BitShowsTheInputByteAtEachCursor) {
    FakeClock clock;
    Device device{clock};
    TDiagram diagram;
    Controls controls;
    BitRecorder rec(device, clock, diagram, controls, controls);
    const uint8_t inputs[] = {1, 3, 7, 15, 31};
    for (int i = 0; i < 5; ++i) rec.BitSamples[static_cast<size_t>(i)] = {inputs[i], 250 * i};
    rec.BitCount = 5;
    rec.Cursors.Toggle(0, 1);
    // The nearest sample to 0.3 s is the one at 0.25 s, whose byte is 3.
    rec.Cursors.Set(0, 0.3);
    rec.Cursors.Set(1, 0.9);
    EXPECT_EQ(rec.CursorReadout(German),
              (std::vector<std::string>{"t1 = 0,300 s   t2 = 0,900 s", "dt = 0,600 s   1/dt = 1,667 Hz",
                                        "Eing\xE4nge: 3 bei t1   31 bei t2"})); // 0.9 s lies nearer 1.0 than 0.75
}

TEST(Cursors, AppearAtThirdsAreDrawnWithTheReadoutAndMoveBySamples) {
    YtRig rig;
    rig.surface.Clear();
    rig.diagram.Paint();
    // The number of calls without cursors, to compare with at the end of the test.
    const auto plain = rig.surface.calls.size();

    rig.rec.ToggleCursors();
    EXPECT_DOUBLE_EQ(rig.rec.Cursors.At(0), 10.0 / 3);
    EXPECT_DOUBLE_EQ(rig.rec.Cursors.At(1), 20.0 / 3);
    rig.surface.Clear();
    rig.diagram.Paint();
    const auto lines = rig.surface.Of(Op::Line);
    for (int i = 0; i < 2; ++i) {
        // A cursor is a vertical line over the full height of the plot, found by its pixel column
        // and both ends.
        const int x = rig.diagram.DataToPixelX(rig.rec.Cursors.At(i));
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
            return l.x1 == x && l.x2 == x && l.y1 == rig.diagram.PlotTop &&
                   l.y2 == rig.diagram.PlotTop + rig.diagram.PlotHeight;
        })) << i;
    }
    EXPECT_TRUE(HasText(rig.surface, "t1 = 3.333 s   t2 = 6.667 s")); // the host has not given a format

    // The one last touched moves by the sweep's interval; the time base's before any sweep.
    EXPECT_EQ(rig.rec.Cursors.LastTouched(), 1);
    // Ten steps back are 10 * 20 ms = 0.2 s.
    rig.rec.StepCursor(-10); // 500 samples in 10 s: 20 ms each
    EXPECT_NEAR(rig.rec.Cursors.At(1), 20.0 / 3 - 0.2, 1e-9);
    // Setting cursor 0 also makes it the one last touched, so the next step moves it and no longer
    // cursor 1.
    rig.rec.Cursors.Set(0, 1.0);
    rig.rec.StepCursor(1);
    EXPECT_NEAR(rig.rec.Cursors.At(0), 1.02, 1e-9);

    // A change of channel keeps them; hidden again, the painting is the plain one.
    rig.rec.ytchannelChange(YtRecorder::ChannelB);
    EXPECT_NEAR(rig.rec.Cursors.At(0), 1.02, 1e-9);
    rig.rec.ToggleCursors();
    // Back to both channels, as the number of calls can only match the first painting when the
    // same traces are drawn.
    rig.rec.ytchannelChange(YtRecorder::ChannelAB);
    rig.surface.Clear();
    rig.diagram.Paint();
    EXPECT_EQ(rig.surface.calls.size(), plain);
    EXPECT_EQ(rig.rec.TextLines(PlainNumbers).size(), 10u); // the text copy knows nothing of them
}

// The readout box: translucent, first where it covers the fewest samples and no cursor,
// then where the user drags it (inside the plot), and the cursors drawn over it.
TEST(Cursors, TheReadoutStandsWhereItHidesLeastAndMovesWhereItIsPut) {
    FakeClock clock;
    Device device{clock};
    VoltageScale scale;
    TDiagram diagram;
    RecordingSurface surface{800, 400}; // plot 60..770 across, 30..350 down
    Controls controls;
    YtRecorder rec{device, clock, scale, diagram, controls, controls};
    YtRecorder::ApplyLayout(diagram);
    diagram.SetCanvas(&surface);
    rec.ytchannel = YtRecorder::ChannelA;
    // A sine's peak at the top right: 4.9 V from 8 s on.
    for (int i = 0; i < 20; ++i) rec.YtSamples[static_cast<size_t>(i)] = {250, 0, 0, 0, 8000 + 100 * i};
    rec.YtCount = 20;
    diagram.Paint();
    rec.ToggleCursors();
    rec.Cursors.Set(0, 0.5);
    rec.Cursors.Set(1, 1.0);

    const auto box = [&] {
        surface.Clear();
        diagram.Paint();
        for (size_t i = 0; i < surface.calls.size(); ++i)
            if (surface.calls[i].op == Op::FillRect && surface.calls[i].opacity < 100) return i;
        return surface.calls.size();
    };
    size_t at = box();
    ASSERT_LT(at, surface.calls.size());
    const auto fill = surface.calls[at];
    EXPECT_GT(fill.opacity, 0);
    const int c0 = diagram.DataToPixelX(0.5), c1 = diagram.DataToPixelX(1.0);
    for (int x : {c0, c1}) EXPECT_FALSE(x >= fill.x1 && x < fill.x2) << x;
    for (int i = 0; i < 20; ++i) {
        const int px = diagram.DataToPixelX(8 + 0.1 * i), py = diagram.DataToPixelY(250 / 51.0);
        EXPECT_FALSE(px >= fill.x1 && px < fill.x2 && py >= fill.y1 && py < fill.y2) << i;
    }
    EXPECT_GT(fill.y1, 190); // below, where the samples are not
    EXPECT_EQ(rec.Readout.Drawn().left, fill.x1);
    // The cursors come after the box, over it.
    bool cursorAfter = false;
    for (size_t i = at; i < surface.calls.size(); ++i)
        cursorAfter = cursorAfter || (surface.calls[i].op == Op::Line && surface.calls[i].x1 == c1 &&
                                      surface.calls[i].x2 == c1 && surface.calls[i].y1 == diagram.PlotTop);
    EXPECT_TRUE(cursorAfter);
    // Its text lets the box show through.
    for (const auto& t : surface.Of(Op::Text))
        if (t.text.rfind("t1 = ", 0) == 0) {
            EXPECT_FALSE(t.opaque);
        }

    // Put where the user drags it, kept inside the plot.
    rec.Readout.MoveTo(300, 100);
    at = box();
    EXPECT_EQ(surface.calls[at].x1, 300);
    EXPECT_EQ(surface.calls[at].y1, 100);
    rec.Readout.MoveTo(-500, 5000);
    at = box();
    EXPECT_EQ(surface.calls[at].x1, diagram.PlotLeft + 2);
    EXPECT_EQ(surface.calls[at].y2, diagram.PlotTop + diagram.PlotHeight - 2);
}

TEST(Cursors, TheNearestCursorIsGrabbedWithinFourPixels) {
    YtRig rig;
    rig.rec.Cursors.Toggle(0, 10);
    const int x0 = rig.diagram.DataToPixelX(rig.rec.Cursors.At(0));
    const int x1 = rig.diagram.DataToPixelX(rig.rec.Cursors.At(1));
    // Near gives the index of the cursor, or -1 when none is close enough; four pixels away still
    // counts, five does not.
    EXPECT_EQ(rig.rec.Cursors.Near(rig.diagram, x0 + 4), 0);
    EXPECT_EQ(rig.rec.Cursors.Near(rig.diagram, x1 - 3), 1);
    EXPECT_EQ(rig.rec.Cursors.Near(rig.diagram, x0 + 5), -1);
    EXPECT_EQ(rig.rec.Cursors.Near(rig.diagram, (x0 + x1) / 2), -1);
}

TEST(Zoom, TheWheelZoomsTheTimeAxisAroundTheMouseAndTheLabelsFollow) {
    YtRig rig;
    rig.rec.TimeBaseChange(3); // 0 to 10 s
    const int px = rig.diagram.DataToPixelX(5.0);
    rig.surface.Clear();
    rig.rec.View.Zoom(px, 100, 0.5);
    EXPECT_TRUE(rig.rec.View.Zoomed());
    EXPECT_DOUBLE_EQ(rig.diagram.Xmin(), 2.5);
    EXPECT_DOUBLE_EQ(rig.diagram.Xmax(), 7.5);
    EXPECT_EQ(rig.diagram.Ymin(), 0); // the voltage axis stays
    EXPECT_EQ(rig.diagram.Ymax(), 5);
    // Round steps for a range the recorder never had: whole seconds, five labels.
    for (const char* label : {"3", "4", "5", "6", "7"}) EXPECT_TRUE(HasText(rig.surface, label)) << label;
    for (const char* label : {"2.5", "7.5", " 10"}) EXPECT_FALSE(HasText(rig.surface, label)) << label;

    // A drag of a tenth of the plot to the right shows half a second earlier.
    rig.rec.View.Scroll(rig.diagram.PlotWidth / 10, 30);
    EXPECT_NEAR(rig.diagram.Xmin(), 2.0, 1e-9);
    EXPECT_NEAR(rig.diagram.Xmax(), 7.0, 1e-9);
    EXPECT_EQ(rig.diagram.Ymax(), 5);

    // Another time base is the recorder's own range from now on.
    rig.rec.TimeBaseChange(0);
    EXPECT_FALSE(rig.rec.View.Zoomed());
    EXPECT_EQ(rig.diagram.Xmax(), 1);
    rig.rec.TimeBaseChange(3);
    rig.rec.View.Zoom(px, 100, 0.5);

    // The samples are untouched; a new sweep returns to the recorder's own range.
    EXPECT_EQ(rig.rec.YtSamples[9].TimeMs, 900);
    rig.controls.on = true;
    rig.rec.SwitchChanged();
    EXPECT_FALSE(rig.rec.View.Zoomed());
    EXPECT_EQ(rig.diagram.Xmin(), 0);
    EXPECT_EQ(rig.diagram.Xmax(), 10);
    EXPECT_EQ(rig.diagram.Xdiv(), 0);
}

TEST(Zoom, XyZoomsBothAxesAndResetRestoresTheOwnRanges) {
    XyRig rig;
    TDiagram& diagram = rig.diagram;
    XyRecorder& rec = rig.rec;
    diagram.Paint();
    const double own[] = {diagram.Xmin(), diagram.Xmax(), diagram.Xdiv(), diagram.Ymin(), diagram.Ymax(), diagram.Ydiv()};
    // Zoom in four times around (1 V, 4 V).
    rec.View.Zoom(diagram.DataToPixelX(1.0), diagram.DataToPixelY(4.0), 0.25);
    EXPECT_NEAR(diagram.Xmin(), 0.75, 1e-9);
    EXPECT_NEAR(diagram.Xmax(), 2.0, 1e-9);
    EXPECT_NEAR(diagram.Ymin(), 3.0, 1e-9);
    EXPECT_NEAR(diagram.Ymax(), 4.25, 1e-9);
    EXPECT_EQ(diagram.Ydiv(), 0);
    // Both axes label the zoomed range in round steps.
    for (const char* label : {"0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0", "3.0", "3.2", "4.2"})
        EXPECT_TRUE(HasText(rig.surface, label)) << label;
    for (const char* label : {"0.75", " 3.1", " 4.3"}) EXPECT_FALSE(HasText(rig.surface, label)) << label;
    rig.surface.Clear();
    rec.View.Reset();
    for (const char* label : {"0.0", "2.5", "5.0", " 0.5", " 5.0"}) EXPECT_TRUE(HasText(rig.surface, label)) << label;
    EXPECT_FALSE(HasText(rig.surface, "0.8"));
    const double back[] = {diagram.Xmin(), diagram.Xmax(), diagram.Xdiv(), diagram.Ymin(), diagram.Ymax(), diagram.Ydiv()};
    EXPECT_TRUE(std::equal(std::begin(own), std::end(own), std::begin(back)));
}

TEST(References, AreDrawnDimmedUnderTheSweepUpToFiveAndCleared) {
    YtRig rig;
    // One channel is enough here and leaves a single pen colour and its dimmed shade to look for.
    rig.rec.ytchannelChange(YtRecorder::ChannelA);
    const TColor dim = Dimmed(rig.rec.YtPen1Color, rig.diagram.Color());
    EXPECT_EQ(dim, Rgb(127, 127, 64)); // yellow half-way to navy
    // Repaints from scratch and counts the dimmed lines. The painting stays on the surface, and
    // the search for the samples further down reads it.
    const auto dimmedLines = [&] {
        rig.surface.Clear();
        rig.diagram.Paint();
        const auto lines = rig.surface.Of(Op::Line);
        return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.pen == dim; });
    };
    EXPECT_EQ(dimmedLines(), 0);
    rig.rec.KeepReference();
    EXPECT_GT(dimmedLines(), 0);
    // Every kept sample of the reference lies on a dimmed stroke, and all of them come
    // before the sweep's own lines.
    const auto lines = rig.surface.Of(Op::Line);
    for (int i = 0; i < 10; ++i) {
        const YtSample& p = rig.rec.YtSamples[static_cast<size_t>(i)];
        const int x = rig.diagram.DataToPixelX(p.TimeMs / 1000.0), y = rig.diagram.DataToPixelY(p.A / 51.0);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
            // A vertical stroke covers its column from the upper end up to, but not including, the
            // lower end, hence <= on one side and < on the other. Otherwise the sample must be an
            // end point of a line.
            return l.pen == dim && ((l.x1 == x && l.x2 == x && std::min(l.y1, l.y2) <= y && y < std::max(l.y1, l.y2)) ||
                                    (l.x1 == x && l.y1 == y) || (l.x2 == x && l.y2 == y));
        })) << i;
    }
    const auto lastDim = std::find_if(lines.rbegin(), lines.rend(), [&](const auto& l) { return l.pen == dim; });
    const auto firstOwn =
        std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.pen == rig.rec.YtPen1Color; });
    // The base of the reverse iterator points one past the last dimmed line, so this position may
    // equal that of the first own line but not exceed it.
    EXPECT_LE(std::distance(lines.begin(), lastDim.base()), std::distance(lines.begin(), firstOwn));

    for (int n = 2; n <= 6; ++n) {
        // With the ten-sample sweep from above this makes six references, one too many, and the
        // oldest gives way. The sizes 2 to 6 tell them apart, and they also show that a reference
        // keeps its own length when YtCount changes later.
        rig.rec.YtCount = n; // each kept sweep one sample longer
        rig.rec.KeepReference();
    }
    ASSERT_EQ(rig.rec.Refs.All().size(), 5u);
    EXPECT_EQ(rig.rec.Refs.All().front().size(), 2u); // the first, of ten samples, has gone
    EXPECT_EQ(rig.rec.Refs.All().back().size(), 6u);
    rig.rec.ClearReferences();
    EXPECT_TRUE(rig.rec.Refs.All().empty());
    EXPECT_EQ(dimmedLines(), 0);
}

TEST(XyPointReadout, FollowsTheKeptPointNearestTheMouse) {
    XyRig rig;
    TDiagram& diagram = rig.diagram;
    RecordingSurface& surface = rig.surface;
    XyRecorder& rec = rig.rec;
    rec.ReadoutNumbers = German;
    const uint8_t a[] = {0, 51, 102, 153}, b[] = {255, 204, 153, 102};
    for (int i = 0; i < 4; ++i) rec.XyPoints[static_cast<size_t>(i)] = {a[i], b[i], 0, 0};
    rec.XyCount = 4;
    diagram.Paint();
    rec.TogglePointReadout();
    rec.PointAt(diagram.DataToPixelX(2.1), diagram.DataToPixelY(2.9));
    EXPECT_EQ(rec.PointIndex, 2);
    surface.Clear();
    diagram.Paint();
    EXPECT_TRUE(HasText(surface, "U1 = 2,00 V   U2 = 3,00 V"));
    // The point it reads is marked by a square around it, in the text colour.
    const int px = diagram.DataToPixelX(2.0), py = diagram.DataToPixelY(3.0);
    int sides = 0;
    for (const auto& l : surface.Of(Op::Line))
        if (l.pen == diagram.ColorText() && std::max(std::abs(l.x1 - px), std::abs(l.y1 - py)) == 4 &&
            std::max(std::abs(l.x2 - px), std::abs(l.y2 - py)) == 4)
            ++sides;
    EXPECT_EQ(sides, 4);
    rec.TogglePointReadout();
    surface.Clear();
    diagram.Paint();
    EXPECT_FALSE(HasText(surface, "U1 = 2,00 V   U2 = 3,00 V"));
}

TEST(TriggerStatus, TheArmedChartSaysItWaits) {
    YtRig rig;
    // The condition is set before switching on. No timer tick follows, so nothing can fulfil it
    // and the chart is still waiting when painted.
    rig.rec.trigger.kind = Trigger::Kind::Rises;
    rig.rec.trigger.volts = 4;
    rig.controls.on = true;
    rig.rec.SwitchChanged();
    rig.surface.Clear();
    rig.diagram.Paint();
    EXPECT_TRUE(HasText(rig.surface, "Warte auf Ausl\xF6sung"));
    rig.controls.on = false;
    rig.rec.SwitchChanged();
    rig.surface.Clear();
    rig.diagram.Paint();
    EXPECT_FALSE(HasText(rig.surface, "Warte auf Ausl\xF6sung"));
}

TEST(References, ADenseCurveTakesOneStrokePerPixelColumnFromItsLowestToItsHighestPoint) {
    TDiagram diagram;
    RecordingSurface surface{300, 200};
    diagram.SetCanvas(&surface);
    diagram.SetXmax(10);
    diagram.SetYmax(1);
    diagram.Paint();
    surface.Clear();
    // 1000 points over 210 pixels, jumping between 0 and 1 at every point.
    DrawColumns(diagram, clRed, 1000, [](int i) { return std::pair{i / 100.0, double(i % 2)}; });
    const auto lines = surface.Of(Op::Line);
    // About five points share a pixel column, and joining them one by one would take 999 lines.
    // The one extra stroke allows for both edge columns of the plot.
    EXPECT_LE(lines.size(), static_cast<size_t>(diagram.PlotWidth + 1));
    const int top = diagram.DataToPixelY(1), bottom = diagram.DataToPixelY(0);
    for (const auto& l : lines) {
        EXPECT_EQ(l.x1, l.x2);
        EXPECT_EQ(std::min(l.y1, l.y2), top);
        // The stroke ends one pixel below the lowest point because a line leaves out its last
        // pixel. Each column holds points at both 0 and 1, so all strokes have the full height.
        EXPECT_EQ(std::max(l.y1, l.y2), bottom + 1);
        EXPECT_EQ(l.pen, clRed);
    }
}
