/*
 * Drives an X-Y recorder tick by tick through fake parts and checks what it draws, stores, shows
 * and exports. A test sets the two input counts, runs the timer handler by hand and then reads the
 * recorder's fields or the drawing calls kept by the surface. Counts go from the fixture's a and b
 * through ReadAnalogInput into the recorder, which turns them into volts by the shared scale.
 * Recording begins with the switch's on event, which clears the old points and asks for a repaint,
 * so tests that count drawing calls let the chart paint before they tick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "doubles/recorder_parts.h"
#include "doubles/recording_surface.h"
#include "recorders/diagram.h"
#include "recorders/measurement_file.h"
#include "recorders/recorder_measurement.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/voltage_scale.h"
#include "recorders/xy_recorder.h"

using namespace kelvara;
using Op = RecordingSurface::Op;
using Call = RecordingSurface::Call;

namespace {

using FakeTimer = StandInTimer;

// Only the on event of the X-Y switch is handled.
struct FakeSwitch final : RecorderSwitch {
    bool state = false;
    std::function<void()> onOn;
    bool StateOn() const override { return state; }
    void SetStateOn(bool on) override {
        // Setting the state it already has raises no event, so a test that wants a fresh recording
        // must switch off first. The state is stored before the callback, so the handler already
        // sees the switch on.
        if (on == state) return;
        state = on;
        if (on && onOn) onOn();
    }
};

struct XyRecorderFixture : ::testing::Test {
    FakeClock clock{1000};
    Device device{clock};
    VoltageScale scale;
    RecordingSurface surface{300, 200};
    TDiagram diagram;
    FakeTimer timer;
    FakeSwitch xyswitch;
    // The recorder is handed the parts above it, so they must stand before it: members are built
    // in the order of declaration. It goes on using the same scale object, so a test can change
    // CountsPerVolt and see the next texts change.
    XyRecorder rec{device, scale, diagram, timer, xyswitch, PlainNumbers};
    int noHard = 0;
    // Raw counts for channels 1 and 2; a test gives -1 for a failed reading.
    int a = 0, b = 0;

    void SetUp() override {
        diagram.SetCanvas(&surface);
        XyRecorder::ApplyLayout(diagram);
        xyswitch.onOn = [this] { rec.xyswitchOn(); };
        rec.NoHardClick = [this] { ++noHard; };
        rec.ReadAnalogInput = [this](int ch) { return ch == 1 ? a : ch == 2 ? b : 0; };
        // With the first painting done here, a test's first tick meets a painted chart and has no
        // marker to erase.
        diagram.Paint();
    }
    void Tick(int newA, int newB) {
        a = newA;
        b = newB;
        rec.xytimerTimer();
    }
    // The host paints an invalidated chart before the next tick, as the window does.
    void Start() {
        xyswitch.SetStateOn(true);
        // A painting removes the cursor, so the first tick after a start draws four marker lines,
        // not eight.
        if (diagram.NeedsPaint()) diagram.Paint();
    }
    std::vector<Call> TickCalls(int newA, int newB) {
        // Cleared first, so the returned list holds this tick alone and can be indexed from zero.
        surface.Clear();
        Tick(newA, newB);
        return surface.calls;
    }
    // The four sides of the diamond at a data point, as the chart maps it now.
    std::vector<std::array<int, 4>> Marker(double x, double y) const {
        // The sides run clockwise from the top corner, in the order the recorder draws them,
        // because the lists are compared element by element. With the centre at (100, 80), the
        // first side goes from (100, 80 - s) to (100 + s, 80).
        const int px = diagram.DataToPixelX(x), py = diagram.DataToPixelY(y), s = TDiagram::MarkerSize;
        return {{px, py - s, px + s, py}, {px + s, py, px, py + s}, {px, py + s, px - s, py}, {px - s, py, px, py - s}};
    }
    static std::vector<std::array<int, 4>> Coords(const std::vector<Call>& calls, size_t from, size_t count) {
        std::vector<std::array<int, 4>> out;
        // Stops at the end of the calls, so a tick that drew too little gives a shorter list and a
        // failed comparison instead of a read past the end.
        for (size_t i = from; i < from + count && i < calls.size(); ++i)
            out.push_back({calls[i].x1, calls[i].y1, calls[i].x2, calls[i].y2});
        return out;
    }
};

} // namespace

TEST_F(XyRecorderFixture, TheTimerTicksFromCreationAtTheDefaultInterval) {
    EXPECT_TRUE(timer.enabled);
    EXPECT_EQ(timer.interval, 100);
    EXPECT_EQ(rec.StatusText[0], "5,00");
    EXPECT_EQ(rec.XyCount, 0);
    EXPECT_EQ(rec.XyPoints.size(), 16384u);
}

TEST_F(XyRecorderFixture, EachTickShowsBothVoltages) {
    int shown = 0;
    rec.OnStatusText = [&] { ++shown; };
    // At 51 counts per volt 120 / 51 is 2.353 and 50 / 51 is 0.980. With 102 counts, 255 / 102 is
    // 2.50 and 51 / 102 is 0.50. The callback comes once for the tick, not once per channel.
    Tick(120, 50);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rec.StatusText[0], "2.35");
    EXPECT_EQ(rec.StatusText[1], "0.98");
    scale.CountsPerVolt = 102.0; // a Zelle box
    Tick(255, 51);
    EXPECT_EQ(rec.StatusText[0], "2.50");
    EXPECT_EQ(rec.StatusText[1], "0.50");
}

TEST_F(XyRecorderFixture, TheCursorIsErasedByDrawingItAgainInExclusiveOr) {
    const auto first = TickCalls(100, 100); // after a painting: no marker to erase
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(Coords(first, 0, 4), Marker(100 / 51.0, 100 / 51.0));

    const auto second = TickCalls(130, 60);
    // Four lines erase and four draw. In exclusive-or mode a second identical stroke brings back
    // the pixels beneath, so the trace and the grid survive without a repaint, as long as
    // coordinates, pen and mode match the first stroke.
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(Coords(second, 0, 4), Coords(first, 0, 4)); // the old marker once more
    EXPECT_EQ(Coords(second, 4, 4), Marker(130 / 51.0, 60 / 51.0));
    for (const auto& c : second) {
        EXPECT_EQ(c.mode, PenMode::Xor);
        EXPECT_EQ(c.pen, clYellow);
    }
    EXPECT_EQ(surface.GetPenMode(), PenMode::Copy); // copy between ticks

    // Unchanged inputs still erase and redraw: the marker stays where it is.
    const auto third = TickCalls(130, 60);
    EXPECT_EQ(Coords(third, 0, 4), Coords(third, 4, 4));
}

TEST_F(XyRecorderFixture, AfterAPaintingTheNextTickDrawsAMarkerWithoutErasing) {
    Tick(100, 100);
    Tick(110, 100);
    surface.Clear();
    diagram.Paint(); // a new colour, a resize, the page shown again
    // A negative XyLastA means that no marker is on the chart. Without this reset the next tick
    // would strike the old place again and leave a stray diamond there instead of removing one.
    EXPECT_LT(rec.XyLastA, 0);
    const auto next = TickCalls(120, 100);
    ASSERT_EQ(next.size(), 4u);
    EXPECT_EQ(Coords(next, 0, 4), Marker(120 / 51.0, 100 / 51.0));
}

TEST_F(XyRecorderFixture, ConstantInputsStoreOnePointAfterTheStartsPainting) {
    Tick(100, 100);
    Start();
    for (int i = 0; i < 5; ++i) Tick(100, 100);
    // The tick before the start is not recorded, and of the five equal ticks after it the last
    // four repeat the stored point and are dropped. The gauge shows the count minus one, hence 0.
    EXPECT_EQ(rec.XyCount, 1);
    EXPECT_EQ(rec.GaugeProgress, 0);
    EXPECT_EQ(rec.GaugeMaxValue, 8192);
    EXPECT_EQ(rec.TextLines(PlainNumbers), (std::vector<std::string>{"1.96\t1.96"}));
}

TEST_F(XyRecorderFixture, AChangedPointIsJoinedToThePreviousOneInCopyModeWithThePen) {
    Start();
    Tick(51, 102);
    const auto calls = TickCalls(102, 153);
    ASSERT_EQ(calls.size(), 4u + 1u + 4u); // erase, line, new marker
    // The marker is erased before the line is drawn; the other way round, the erasing strokes
    // would invert pixels of the new line. At 51 counts per volt the line runs from (1, 2) to (2,
    // 3) volts.
    const Call& line = calls[4];
    EXPECT_EQ(line.mode, PenMode::Copy);
    EXPECT_EQ(line.pen, clYellow);
    EXPECT_EQ((std::array<int, 4>{line.x1, line.y1, line.x2, line.y2}),
              (std::array<int, 4>{diagram.DataToPixelX(1), diagram.DataToPixelY(2), diagram.DataToPixelX(2),
                                  diagram.DataToPixelY(3)}));
    EXPECT_EQ(calls[5].mode, PenMode::Xor);
    EXPECT_EQ(rec.XyCount, 2);
    EXPECT_EQ(rec.GaugeProgress, 1);
}

TEST_F(XyRecorderFixture, RecordingStopsAt8190CountedPointsWithTheGaugeAt8189) {
    Start();
    int gaugeCalls = 0;
    rec.OnGauge = [&] { ++gaugeCalls; };
    int ticks = 0;
    // The limit of 20000 ends the loop even if the recorder does not switch itself off.
    while (xyswitch.state && ticks < 20000) {
        // Neighbouring readings differ, so no tick is dropped as a repeat: tick 255 gives (255, 0)
        // and tick 256 gives (0, 1).
        Tick(ticks % 256, (ticks / 256) % 256); // every tick a new point
        ++ticks;
    }
    // The 8191st tick writes its point (254, 31) at index 8190 and switches off, but leaves count
    // and gauge alone, so the gauge callback comes 8190 times.
    EXPECT_EQ(ticks, 8191);
    EXPECT_EQ(rec.XyCount, 8190);
    EXPECT_EQ(rec.GaugeProgress, 8189);
    EXPECT_EQ(gaugeCalls, 8190);
    // The last point is stored and drawn, but not counted, copied or redrawn.
    EXPECT_EQ(rec.XyPoints[8190].A, 8190 % 256);
    EXPECT_EQ(rec.XyPoints[8190].B, 8190 / 256);
    EXPECT_EQ(rec.XyPoints[8191].A, 0);
    EXPECT_EQ(rec.TextLines(PlainNumbers).size(), 8190u);
    surface.Clear();
    diagram.Paint();
    int traced = 0;
    for (const auto& c : surface.Of(Op::Line))
        if (c.pen == clYellow) ++traced;
    // 8190 points are joined by 8189 lines. The cursor is yellow too, but a painting does not draw
    // it, so it adds nothing to this number.
    EXPECT_EQ(traced, 8189);

    // Off: the cursor goes on, nothing more is stored.
    Tick(7, 7);
    Tick(9, 9);
    EXPECT_EQ(rec.XyCount, 8190);
}

TEST_F(XyRecorderFixture, OffKeepsTheTraceAndOnAgainClearsIt) {
    Start();
    Tick(10, 20);
    Tick(30, 40);
    Tick(50, 60);
    xyswitch.SetStateOn(false);
    Tick(70, 80);
    EXPECT_EQ(rec.XyCount, 3);
    // Switching off leaves the trace valid, so nothing has to be repainted. Switching on drops the
    // points, and the repaint it asks for removes the old lines.
    EXPECT_FALSE(diagram.NeedsPaint());
    EXPECT_EQ(rec.TextLines(PlainNumbers).size(), 3u);

    xyswitch.SetStateOn(true);
    EXPECT_EQ(rec.XyCount, 0);
    EXPECT_EQ(rec.GaugeProgress, 0);
    EXPECT_TRUE(diagram.NeedsPaint());
    EXPECT_TRUE(rec.TextLines(PlainNumbers).empty());
}

TEST_F(XyRecorderFixture, TheTextCopyHasAThenBInVoltsOfTheCurrentScale) {
    Start();
    Tick(120, 50);
    Tick(255, 0);
    EXPECT_EQ(rec.TextLines(PlainNumbers), (std::vector<std::string>{"2.35\t0.98", "5.00\t0.00"}));
    // Points are kept as counts and become volts when the text is made, so a new scale also
    // changes points already recorded: 120 / 102 gives 1.18 and 50 / 102 gives 0.49.
    scale.CountsPerVolt = 102.0;
    EXPECT_EQ(rec.TextLine(0, PlainNumbers), "1.18\t0.49");
    EXPECT_EQ(rec.TextLine(1, NumberFormat{','}), "2,50\t0,00");
}

TEST_F(XyRecorderFixture, AReadingAbove255IsDrawnAtItsValueAndKeptAtTheTop) {
    Start();
    Tick(100, 100);
    // 259 / 51 is 5.08, which the panel and the live line show. The stored count is held at 255,
    // so the text copy gives 5.00.
    const auto calls = TickCalls(259, 100);
    EXPECT_EQ(rec.StatusText[0], "5.08");
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[4].x2, diagram.DataToPixelX(259 / 51.0));
    EXPECT_EQ(rec.XyPoints[1].A, 255);
    EXPECT_EQ(rec.TextLine(1, PlainNumbers), "5.00\t1.96");
}

TEST_F(XyRecorderFixture, AFailedReadingFallsBackAndChangesNothingElse) {
    Start();
    Tick(100, 100);
    surface.Clear();
    // One failing channel is enough to drop the whole tick, the good value of the other included,
    // and the callback comes once for each of the two failed ticks.
    Tick(-1, 100);
    Tick(100, -1);
    EXPECT_EQ(noHard, 2);
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_EQ(rec.StatusText[0], "1.96");
    EXPECT_EQ(rec.XyCount, 1);
    // The next tick erases the marker that is still on the chart.
    const auto next = TickCalls(120, 100);
    ASSERT_EQ(next.size(), 9u);
    EXPECT_EQ(Coords(next, 0, 4), Marker(100 / 51.0, 100 / 51.0));
}

TEST_F(XyRecorderFixture, TheSpeedChoiceSetsTheTickInterval) {
    // An entry of -1 falls back to the 100 ms of entry 1.
    const std::pair<int, int> cases[] = {{0, 10}, {1, 100}, {2, 1000}, {3, 5000}, {4, 60000}, {-1, 100}};
    for (const auto& [entry, ms] : cases) {
        rec.xytimeChange(entry);
        EXPECT_EQ(timer.interval, ms) << "entry " << entry;
        EXPECT_TRUE(timer.enabled);
    }
}

TEST_F(XyRecorderFixture, TheColourSelectorsShowAndSetTheirElements) {
    const TColor shown[] = {clNavy, clYellow, clYellow, clSilver, clSilver};
    // xycolorselChange selects an element and returns its colour; colorxyChange then acts on the
    // element selected last. After this loop that is element 4, so the steps below select again
    // before they set a colour.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rec.xycolorselChange(i), shown[i]) << i;

    // "Punkt": the cursor in the new colour after the painting.
    rec.xycolorselChange(1);
    rec.colorxyChange(clRed);
    EXPECT_EQ(rec.xycolorselChange(1), clRed);
    EXPECT_TRUE(diagram.NeedsPaint());
    diagram.Paint();
    // Right after a painting there is nothing to erase, so the first call already belongs to the
    // new cursor. Without the repaint, a red stroke over the yellow marker would not restore the
    // pixels beneath it.
    EXPECT_EQ(TickCalls(10, 10).front().pen, clRed);

    // "Stift": lines from now on, no repainting.
    Start();
    Tick(20, 20);
    rec.xycolorselChange(2);
    rec.colorxyChange(clAqua);
    EXPECT_FALSE(diagram.NeedsPaint());
    const auto calls = TickCalls(30, 30);
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[4].pen, clAqua);

    // "Hintergrund": the chart repaints at once, and the cursor is not erased after it.
    rec.xycolorselChange(0);
    rec.colorxyChange(clBlack);
    EXPECT_EQ(diagram.Color(), clBlack);
    EXPECT_LT(rec.XyLastA, 0);
}

TEST_F(XyRecorderFixture, TicksBeforeTheChartHasACanvasDrawNothingAndStoreAsUsual) {
    TDiagram bare;
    FakeTimer t;
    FakeSwitch s;
    XyRecorder early{device, scale, bare, t, s, PlainNumbers};
    XyRecorder::ApplyLayout(bare);
    early.ReadAnalogInput = [](int ch) { return ch * 40; };
    s.onOn = [&] { early.xyswitchOn(); };
    s.SetStateOn(true);
    early.xytimerTimer();
    // The inputs read 40 and 80 at first, then 50 and 100, so the second tick is a new point. 100
    // / 51 gives the 1.96 of the second panel.
    early.ReadAnalogInput = [](int ch) { return ch * 50; };
    early.xytimerTimer();
    EXPECT_EQ(early.XyCount, 2);
    EXPECT_EQ(early.StatusText[1], "1.96");
}

TEST_F(XyRecorderFixture, ThePanelsWriteTheVoltagesWithTheSeparatorGiven) {
    // This chart gets neither canvas nor layout, as the panel texts depend on neither.
    TDiagram chart;
    FakeTimer t;
    FakeSwitch s;
    XyRecorder german{device, scale, chart, t, s, NumberFormat{','}};
    german.ReadAnalogInput = [](int ch) { return ch == 1 ? 120 : 50; };
    german.xytimerTimer();
    EXPECT_EQ(german.StatusText[0], "2,35");
    EXPECT_EQ(german.StatusText[1], "0,98");
}

// The box is lost after three points, seen by this recorder's own reading or first by
// another poller: the last point of the box is marked with a cross, the readout says
// after how many points, and the measurement keeps the simulation's points in a block
// of their own, which opens again with the same mark.
TEST_F(XyRecorderFixture, ALostBoxIsMarkedAtItsLastPointAndKeptApartInTheMeasurement) {
    // Both rounds share one fixture and SetUp is not repeated, so a round must end with the switch
    // off and the layout put back. With the switch still on, the next Start would raise no event
    // and the old points would remain.
    for (const bool seenHere : {true, false}) {
        SCOPED_TRACE(seenHere ? "seen by its own reading" : "seen by another poller");
        Start();
        Tick(51, 51);
        Tick(102, 51);
        Tick(102, 153);
        ASSERT_EQ(rec.XyCount, 3);
        EXPECT_EQ(rec.LostAt, -1);
        if (seenHere) {
            // A failed reading while recording marks the loss by itself; the other branch reports
            // it from outside. Neither adds a point, so the count stays at 3 and the two ticks
            // below bring it to 5.
            rec.ReadAnalogInput = [](int) { return -1; };
            rec.xytimerTimer();
            rec.ReadAnalogInput = [this](int ch) { return ch == 1 ? a : ch == 2 ? b : 0; };
        } else {
            rec.MarkBoxLost();
        }
        Tick(200, 10);
        Tick(10, 200);
        ASSERT_EQ(rec.XyCount, 5);
        EXPECT_EQ(rec.LostAt, 3);
        EXPECT_EQ(rec.LossNote(), "Box verloren nach 3 Punkten");

        const auto marked = [&] {
            surface.Clear();
            diagram.Paint();
            // The last point of the box is (102, 153) in counts, which is (2.0, 3.0) in volts. The
            // cross is two diagonals reaching 6 pixels to each side, so the sum must be 2.
            const int x = diagram.DataToPixelX(2.0), y = diagram.DataToPixelY(3.0);
            int cross = 0;
            for (const auto& c : surface.Of(Op::Line))
                cross += (c.x1 == x - 6 && c.y1 == y - 6 && c.x2 == x + 6 && c.y2 == y + 6) ||
                         (c.x1 == x - 6 && c.y1 == y + 6 && c.x2 == x + 6 && c.y2 == y - 6);
            const auto texts = surface.Texts();
            return std::pair(cross, std::count(texts.begin(), texts.end(), "Box verloren nach 3 Punkten"));
        };
        EXPECT_EQ(marked(), std::pair(2, std::ptrdiff_t(1)));

        // The five points split at LostAt: points 0 to 2 go to the first block, points 3 and 4 to
        // the second, whose hardware text carries the loss note.
        const Measurement m = TakeMeasurement(rec, scale);
        ASSERT_EQ(m.Blocks.size(), 2u);
        EXPECT_EQ(m.Blocks[0].Rows.size(), 3u);
        EXPECT_EQ(m.Blocks[0].Hardware, "");
        EXPECT_EQ(m.Blocks[1].Rows.size(), 2u);
        EXPECT_EQ(m.Blocks[1].Hardware, "Keine, Simulation (Box verloren nach 3 Punkten)");

        const Result<Measurement> back = ReadMeasurement(MeasurementText(m, '.'));
        ASSERT_TRUE(back.ok()) << back.message();
        // Recording stops before the saved points replace the live ones, and the Start further
        // down can raise an on event again.
        xyswitch.SetStateOn(false);
        ShowMeasurement(*back, rec, scale);
        EXPECT_EQ(rec.XyCount, 5);
        EXPECT_EQ(rec.LostAt, 3);
        EXPECT_EQ(marked().second, 1);

        // Not recording, a lost box marks nothing; a new recording starts unmarked.
        rec.MarkBoxLost();
        EXPECT_EQ(rec.LostAt, 3);
        Start();
        EXPECT_EQ(rec.LostAt, -1);
        rec.ReadAnalogInput = [this](int ch) { return ch == 1 ? a : ch == 2 ? b : 0; };
        xyswitch.SetStateOn(false);
        rec.MarkBoxLost();
        EXPECT_EQ(rec.LostAt, -1);
        XyRecorder::ApplyLayout(diagram);
    }
}
