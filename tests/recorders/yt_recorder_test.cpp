/*
 * Runs a Y-t recorder against a fake clock and checks its sweeps: when they end, which samples are
 * kept, what is drawn, and what the text copy and the saved measurement hold. A test chooses a
 * time base and switches on, then Run moves the clock and calls the timer handler by hand. Switch
 * and recorder act on one another: switching starts or stops a sweep, and a finished sweep
 * switches itself off, or off and on again with YTDauer. The time base is chosen before switching
 * on, because the sweep takes its duration, capacity and interval from it at the start.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <algorithm>
#include <functional>
#include <utility>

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
#include "recorders/yt_recorder.h"

using namespace kelvara;
using Op = RecordingSurface::Op;

namespace {

using FakeTimer = StandInTimer;

using FakeSwitch = StandInSwitch;

struct YtRecorderFixture : ::testing::Test {
    FakeClock clock{1000};
    Device device{clock};
    VoltageScale scale;
    RecordingSurface surface{300, 200};
    TDiagram diagram;
    FakeTimer timer;
    FakeSwitch ytswitch;
    YtRecorder rec{device, clock, scale, diagram, timer, ytswitch};
    int noHard = 0;
    int painted = 0;

    void SetUp() override {
        diagram.SetCanvas(&surface);
        YtRecorder::ApplyLayout(diagram);
        // This handler serves switching on as well as off; the starts in these tests go through it
        // too.
        ytswitch.onChange = [this] { rec.ytswitchOff(); };
        rec.NoHardClick = [this] { ++noHard; };
        // The recorder's own OnPainted handler redraws the curves. The wrapper counts the painting
        // and then passes the call on; without that, the curves would be missing after a repaint.
        auto recorderPaint = diagram.OnPainted;
        diagram.OnPainted = [this, recorderPaint](TDiagram& d) {
            ++painted;
            recorderPaint(d);
        };
    }
    // Ticks every stepMs until the recorder stops its timer, or maxTicks.
    int Run(uint32_t stepMs, int maxTicks = 100000) {
        int ticks = 0;
        // With YTDauer the timer stays enabled from sweep to sweep, so such a test must give
        // maxTicks to stop in time.
        while (timer.enabled && ticks < maxTicks) {
            clock.Advance(stepMs);
            rec.yttimerTimer();
            ++ticks;
        }
        return ticks;
    }
    void Start(int entry) {
        rec.TimeytChange(entry);
        ytswitch.SetStateOn(true);
    }
    // Inputs that read as given, whatever the clock.
    void Script(int a, int b) {
        rec.ReadAnalogInput = [a, b](int ch) { return ch == 1 ? a : ch == 2 ? b : 0; };
    }
};

} // namespace

TEST_F(YtRecorderFixture, StartingTakesTheChosenTimeBaseAndLocksTheChoices) {
    bool choices = true;
    rec.OnChoicesEnabled = [&](bool e) { choices = e; };
    diagram.Paint();
    ASSERT_FALSE(diagram.NeedsPaint());
    Start(3);
    EXPECT_EQ(rec.YtCapacity, 500);
    EXPECT_EQ(rec.YtDuration, 10000);
    // Entry 3 takes 500 samples in 10000 ms, so the interval is 10000 / 500 = 20 ms.
    EXPECT_EQ(rec.YtInterval, 20);
    EXPECT_EQ(timer.interval, 20);
    EXPECT_TRUE(timer.enabled);
    EXPECT_FALSE(choices);
    EXPECT_TRUE(diagram.NeedsPaint()); // cleared at its next painting
    EXPECT_EQ(rec.YtCount, 0);
}

TEST_F(YtRecorderFixture, ASweepEndsByTimeAndItsLastSampleIsDrawnButNotKept) {
    Start(3);
    // Time counts from the first tick, so sample n lies at 30 * n ms. Sample 333 is at 9990 ms;
    // the next tick comes at 10020 ms, past the duration, and ends the sweep with 334 samples,
    // well below the capacity of 500.
    Run(30); // slower than the 20 ms asked for, as a busy window delivers
    EXPECT_FALSE(timer.enabled);
    EXPECT_FALSE(ytswitch.state);
    EXPECT_TRUE(rec.ChoicesEnabled);
    ASSERT_EQ(rec.YtCount, 334);
    EXPECT_EQ(rec.YtSamples[0].TimeMs, 0);
    EXPECT_EQ(rec.YtSamples[333].TimeMs, 9990);
    EXPECT_EQ(rec.TextLines(PlainNumbers).size(), 334u);
    // Within a tick channel A's line comes before channel B's, so the last two calls are yellow,
    // then lime.
    const auto lines = surface.Of(Op::Line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back().x2, diagram.DataToPixelX(10.02)); // the unkept sample at 10.02 s
    EXPECT_EQ(lines.back().pen, clLime);
    EXPECT_EQ(lines[lines.size() - 2].pen, clYellow);
}

TEST_F(YtRecorderFixture, ASweepEndsByCapacityAndNeverWritesBeyondTheBuffer) {
    Start(11); // 1500 samples in 20 minutes
    // At 1 ms per tick the buffer fills long before the 20 minutes are over. Ticks 1 to 1500 fill
    // indexes 0 to 1499; tick 1501 finds no room and ends the sweep without storing.
    const int ticks = Run(1);
    EXPECT_EQ(ticks, 1501);
    EXPECT_EQ(rec.YtCount, 1500);
    EXPECT_EQ(rec.YtSamples.size(), 1500u);
    EXPECT_EQ(rec.YtSamples[1499].TimeMs, 1499);
    EXPECT_FALSE(timer.enabled);
}

TEST_F(YtRecorderFixture, DauerStartsTheNextSweepAtOnceWithAnEmptyBuffer) {
    rec.YTDauer = true;
    Start(0); // 1 s, 50 samples
    // Fifty ticks give the times 0 to 980 ms and fill the buffer, but the sweep is still running.
    Run(20, 50);
    ASSERT_EQ(rec.YtCount, 50);
    ytswitch.events.clear();
    painted = 0;
    // Painting now clears the pending request, so the one checked below must come from the new
    // sweep.
    diagram.Paint();
    surface.Clear();
    Run(20, 1); // the 51st tick ends the sweep and starts the next
    EXPECT_EQ(ytswitch.events, "off on ");
    EXPECT_TRUE(timer.enabled);
    EXPECT_TRUE(ytswitch.state);
    EXPECT_FALSE(rec.ChoicesEnabled);
    EXPECT_EQ(rec.YtCount, 0);
    EXPECT_TRUE(diagram.NeedsPaint());
    // The tick that ended the old sweep leaves no sample in the new one. Time restarts at the
    // first tick after it, so five ticks give 0.00 to 0.08 s.
    Run(20, 5);
    const auto lines = rec.TextLines(PlainNumbers);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(0, 4), "0.00");
    EXPECT_EQ(lines[4].substr(0, 4), "0.08");
}

TEST_F(YtRecorderFixture, StoppingKeepsTheSamplesWhichFollowChannelAndTimeBase) {
    Start(3);
    Run(20, 150);
    ytswitch.SetStateOn(false);
    EXPECT_FALSE(timer.enabled);
    EXPECT_EQ(rec.YtCount, 150);

    rec.ytchannelChange(YtRecorder::ChannelA);
    EXPECT_TRUE(diagram.NeedsPaint());
    surface.Clear();
    diagram.Paint();
    auto curve = [&](TColor pen) {
        std::vector<RecordingSurface::Call> out;
        for (const auto& c : surface.Of(Op::Line))
            if (c.pen == pen) out.push_back(c);
        return out;
    };
    EXPECT_EQ(curve(clYellow).size(), 149u);
    EXPECT_TRUE(curve(clLime).empty());

    surface.Clear();
    painted = 0;
    // The samples keep their own times, so a new time axis just draws them at other places. Xmax
    // and Xdiv both change, which puts the 149 lines on the surface twice. The last sample stays
    // at 149 * 20 ms = 2.98 s.
    rec.TimeytChange(5); // 30 s, grid every 2 s
    EXPECT_EQ(diagram.Xmax(), 30);
    EXPECT_EQ(diagram.Xdiv(), 2);
    EXPECT_EQ(painted, 2); // each changed property repaints at once
    const auto redrawn = curve(clYellow);
    ASSERT_EQ(redrawn.size(), 2 * 149u);
    EXPECT_EQ(redrawn.back().x2, diagram.DataToPixelX(2.98));
}

TEST_F(YtRecorderFixture, AFailedReadingFallsBackAndKeepsNothing) {
    Start(3);
    Run(20, 3);
    std::vector<int> asked;
    // Channel 1 succeeds and channel 2 fails, so this shows that a half-read pair is dropped
    // whole. Neither channel is asked a second time within the tick, and the sweep goes on.
    rec.ReadAnalogInput = [&](int ch) {
        asked.push_back(ch);
        return ch == 2 ? -1 : 100;
    };
    surface.Clear();
    Run(20, 1);
    EXPECT_EQ(noHard, 1);
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(rec.YtCount, 3);
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_TRUE(timer.enabled);
}

// The box is lost after three samples: the chart marks the moment with a vertical line
// and the note in the readout, and the measurement keeps the simulation's samples in a
// block of their own, which opens again as one sweep with the same mark.
TEST_F(YtRecorderFixture, ALostBoxIsMarkedOnTheChartAndKeptApartInTheMeasurement) {
    Script(100, 50);
    Start(3);
    Run(20, 3);
    rec.ReadAnalogInput = [](int) { return -1; };
    Run(20, 1); // the failing tick at 60 ms
    Script(200, 10);
    Run(20, 2);
    EXPECT_EQ(noHard, 1);
    ASSERT_EQ(rec.YtCount, 5);
    // The kept samples lie at 0, 20 and 40 ms and the simulated ones at 80 and 100 ms. Lost.sample
    // is the index of the first sample after the loss, while timeMs is the time of the failed
    // tick, which has no sample of its own.
    EXPECT_EQ(rec.Lost.sample, 3);
    EXPECT_EQ(rec.Lost.timeMs, 60);

    const Measurement m = TakeMeasurement(rec, scale);
    ASSERT_EQ(m.Blocks.size(), 2u);
    EXPECT_EQ(m.Blocks[0].Rows.size(), 3u);
    EXPECT_EQ(m.Blocks[0].Hardware, "");
    EXPECT_EQ(m.Blocks[1].Rows.size(), 2u);
    EXPECT_EQ(m.Blocks[1].Hardware, "Keine, Simulation (Box verloren bei 0.060 s)");

    const auto marks = [&] {
        surface.Clear();
        diagram.Paint();
        const int x = diagram.DataToPixelX(0.06);
        int lines = 0;
        // Matching both ends with the top and bottom of the plot tells the mark from pieces of the
        // curves.
        for (const auto& c : surface.Of(Op::Line))
            lines += c.x1 == x && c.x2 == x && c.y1 == diagram.PlotTop && c.y2 == diagram.PlotTop + diagram.PlotHeight;
        const auto texts = surface.Texts();
        return std::pair(lines, std::count(texts.begin(), texts.end(), "Box verloren bei 0.060 s"));
    };
    EXPECT_EQ(marks(), std::pair(1, std::ptrdiff_t(1)));

    // Saved and opened again: one sweep of five, marked where the box was lost.
    const Result<Measurement> back = ReadMeasurement(MeasurementText(m, '.'));
    ASSERT_TRUE(back.ok()) << back.message();
    // Off first, so that the Start at the end goes from off to on and begins a new sweep.
    ytswitch.SetStateOn(false);
    ShowMeasurement(*back, rec, scale);
    EXPECT_EQ(rec.YtCount, 5);
    EXPECT_EQ(rec.Lost.sample, 3);
    EXPECT_EQ(marks().second, 1);
    // A new sweep has no loss.
    Start(3);
    EXPECT_EQ(rec.Lost.sample, -1);
}

TEST_F(YtRecorderFixture, AReadingAbove255IsDrawnAtItsValueAndKeptAtTheTop) {
    Script(100, 0);
    Start(3);
    // The first tick has no earlier sample to join, so the two lines counted below come from the
    // second tick, one per channel.
    Run(20, 1);
    Script(259, 0);
    surface.Clear();
    Run(20, 1);
    const auto lines = surface.Of(Op::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].y2, diagram.DataToPixelY(259 / 51.0));
    EXPECT_EQ(rec.YtSamples[1].A, 255);
    EXPECT_EQ(rec.TextLine(1, PlainNumbers), "0.02\t5.00\t0.00");
    surface.Clear();
    // A repaint draws from the stored samples, so the curve now reaches 255 / 51 = 5.0 volts
    // instead of the 5.08 drawn live.
    diagram.Paint();
    EXPECT_EQ(surface.Of(Op::Line).back().pen, clLime);
    bool found = false;
    for (const auto& c : surface.Of(Op::Line))
        if (c.pen == clYellow && c.y2 == diagram.DataToPixelY(5.0)) found = true;
    EXPECT_TRUE(found);
}

TEST_F(YtRecorderFixture, TheTextCopyFollowsTheChannelAndTheCurrentScale) {
    Script(120, 50);
    Start(3);
    Run(20, 2);
    EXPECT_EQ(rec.TextLines(PlainNumbers), (std::vector<std::string>{"0.00\t2.35\t0.98", "0.02\t2.35\t0.98"}));
    // The columns are time, A and B, and a channel that is not selected loses its column. Both
    // channels stay stored whatever is selected, so B can still be copied after A was chosen.
    rec.ytchannelChange(YtRecorder::ChannelA);
    EXPECT_EQ(rec.TextLine(1, PlainNumbers), "0.02\t2.35");
    rec.ytchannelChange(YtRecorder::ChannelB);
    EXPECT_EQ(rec.TextLine(1, PlainNumbers), "0.02\t0.98");
    scale.CountsPerVolt = 102.0;
    rec.ytchannelChange(YtRecorder::ChannelA);
    EXPECT_EQ(rec.TextLine(0, PlainNumbers), "0.00\t1.18");
}

TEST_F(YtRecorderFixture, NoKeptSamplesGiveNoText) {
    EXPECT_TRUE(rec.TextLines(PlainNumbers).empty());
    // A sweep that has started but not ticked holds no sample, and its text is an empty list, not
    // a blank line.
    Start(3);
    EXPECT_TRUE(rec.TextLines(PlainNumbers).empty());
}

TEST_F(YtRecorderFixture, PenColoursShowInThePickerAndRedrawOnlyWhileStopped) {
    EXPECT_EQ(rec.ytcolorselChange(1), clYellow);
    EXPECT_EQ(rec.ytcolorselChange(2), clLime);
    EXPECT_EQ(rec.ytcolorselChange(3), clGray);
    EXPECT_EQ(rec.ytcolorselChange(4), clSilver);
    EXPECT_EQ(rec.ytcolorselChange(0), clNavy);

    diagram.Paint();
    rec.ytcolorselChange(1);
    // ColorytChange acts on the element selected last, here the pen of channel A. That selection
    // outlasts the start below, where the pen is changed again.
    rec.ColorytChange(clRed);
    EXPECT_EQ(rec.YtPen1Color, clRed);
    EXPECT_TRUE(diagram.NeedsPaint());

    Start(3);
    diagram.Paint();
    // These ticks leave an earlier sample behind, so the next tick has a point to draw its lines
    // from.
    Run(20, 2);
    rec.ColorytChange(clBlue);
    EXPECT_FALSE(diagram.NeedsPaint()); // recording: the earlier pieces keep their colour
    surface.Clear();
    Run(20, 1);
    EXPECT_EQ(surface.Of(Op::Line).front().pen, clBlue);

    painted = 0;
    rec.ytcolorselChange(0);
    rec.ColorytChange(clBlack);
    // The background differs from the pens: setting it paints at once, even while recording.
    EXPECT_EQ(diagram.Color(), clBlack);
    EXPECT_EQ(painted, 1);
}
