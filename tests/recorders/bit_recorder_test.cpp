/*
 * Runs a BitRecorder by hand and checks what it draws, keeps and copies as text. The fixture's
 * switch starts and stops a sweep, and a test plays the timer by advancing the fake clock and
 * calling ddtimerTimer. Such a tick reads the input byte, draws eight traces from the previous
 * sample to the new one and stores the sample while the sweep lasts. Time 0 is the first tick, not
 * the moment of switching on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "doubles/recorder_parts.h"
#include "doubles/recording_surface.h"
#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"

using namespace kelvara;
using Op = RecordingSurface::Op;
using Call = RecordingSurface::Call;

namespace {

using FakeTimer = StandInTimer;

using FakeSwitch = StandInSwitch;

// The recorder is built from the device, clock, diagram, timer and switch, so it has to be
// declared after them. The clock begins at 5000 so that sample times not counted from the sweep's
// start would show.
struct BitRecorderFixture : ::testing::Test {
    FakeClock clock{5000};
    Device device{clock};
    RecordingSurface surface{300, 200};
    TDiagram diagram;
    FakeTimer timer;
    FakeSwitch ddswitch;
    BitRecorder rec{device, clock, diagram, timer, ddswitch};
    int noHard = 0;
    int inputs = 0;

    void SetUp() override {
        diagram.SetCanvas(&surface);
        BitRecorder::ApplyLayout(diagram);
        // Despite its name ddswitchOff handles switching on as well, which is how Start gets a
        // sweep going.
        ddswitch.onChange = [this] { rec.ddswitchOff(); };
        rec.NoHardClick = [this] { ++noHard; };
        rec.ReadDigitalInputs = [this] { return inputs; };
    }
    // The time base comes first because the sweep takes its interval and capacity from it.
    // Painting and then clearing leaves the surface empty, so Lines() holds only what the ticks
    // draw.
    void Start(int entry) {
        rec.timeddChange(entry);
        ddswitch.SetStateOn(true);
        diagram.Paint();
        surface.Clear();
    }
    void Tick(int value, uint32_t stepMs = 20) {
        inputs = value;
        clock.Advance(stepMs);
        rec.ddtimerTimer();
    }
    // Ticks until the recorder stops its own timer and returns how many it took. With bitdauer set
    // the sweep restarts, and only maxTicks ends the loop.
    int Run(uint32_t stepMs, int maxTicks = 100000) {
        int ticks = 0;
        while (timer.enabled && ticks < maxTicks) {
            clock.Advance(stepMs);
            rec.ddtimerTimer();
            ++ticks;
        }
        return ticks;
    }
    struct Segment {
        int x1, y1, x2, y2;
        bool operator==(const Segment&) const = default;
    };
    std::vector<Segment> Lines() const {
        std::vector<Segment> out;
        for (const auto& c : surface.Of(Op::Line)) out.push_back({c.x1, c.y1, c.x2, c.y2});
        return out;
    }
    Segment Data(double x1, double y1, double x2, double y2) const {
        return {diagram.DataToPixelX(x1), diagram.DataToPixelY(y1), diagram.DataToPixelX(x2), diagram.DataToPixelY(y2)};
    }
};

} // namespace

TEST_F(BitRecorderFixture, TheLayoutGivesEachBitItsBand) {
    EXPECT_EQ(diagram.Ymax(), 8);
    EXPECT_EQ(diagram.Ydiv(), 1);
    EXPECT_EQ(diagram.CaptionY(), "Eing\xE4nge");
    // Bit n rests at n and rises by a half when set: 8 sets bit 3, giving 3.5, while 7 leaves it
    // clear at 3.0.
    const std::tuple<int, unsigned, double> levels[] = {
        {0, 0u, 0.0}, {0, 1u, 0.5}, {3, 8u, 3.5}, {3, 7u, 3.0}, {7, 128u, 7.5}, {7, 127u, 7.0}};
    for (const auto& [bit, value, level] : levels) EXPECT_EQ(BitRecorder::Level(bit, value), level);
}

TEST_F(BitRecorderFixture, AllInputsZeroGiveEightFlatTracesOnTheGridLines) {
    Start(3);
    Tick(0);
    Tick(0);
    // The first sample has no predecessor and draws nothing; the second gives one line per bit,
    // from bit 0 up.
    std::vector<Segment> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(Data(0, i, 0.02, i));
    EXPECT_EQ(Lines(), expected);
    for (const auto& c : surface.Of(Op::Line)) EXPECT_EQ(c.pen, clYellow);
}

TEST_F(BitRecorderFixture, AnEdgeComesAtTheLaterSampleAfterTheHeldLevel) {
    Start(3);
    Tick(0x80); // bit 7 high, falls later
    Tick(0x01); // bit 0 rises, bit 7 falls
    std::vector<Segment> expected;
    for (int i = 0; i < 8; ++i) {
        // lp is the level before the edge. It is held up to 0.02 s, then a vertical line joins the
        // new level to the old one at that time.
        const double lp = i == 7 ? 7.5 : i;
        expected.push_back(Data(0, lp, 0.02, lp));
        if (i == 0) expected.push_back(Data(0.02, 0.5, 0.02, 0));
        if (i == 7) expected.push_back(Data(0.02, 7, 0.02, 7.5));
    }
    EXPECT_EQ(Lines(), expected);

    // The repainting draws the same steps from the buffer.
    Tick(0x01);
    surface.Clear();
    diagram.Paint();
    const auto all = Lines();
    // The third sample adds eight flat lines, so the traces are the last 8 + 2 + 8 = 18 lines and
    // everything before them is grid.
    const auto grid = all.size() - (8 + 2 + 8);
    EXPECT_EQ(std::vector<Segment>(all.begin() + static_cast<long>(grid), all.begin() + static_cast<long>(grid) + 10),
              expected);
}

TEST_F(BitRecorderFixture, StartingTakesTheTimeBaseAndDauerRestartsWithAClearedChart) {
    bool choices = true;
    rec.OnChoicesEnabled = [&](bool e) { choices = e; };
    rec.bitdauer = true;
    Start(3);
    EXPECT_EQ(timer.interval, 20);
    EXPECT_EQ(rec.BitCapacity, 500);
    EXPECT_EQ(rec.BitDuration, 10000);
    EXPECT_FALSE(choices);
    EXPECT_EQ(Run(20, 500), 500);
    EXPECT_EQ(rec.BitCount, 500);
    ddswitch.events.clear();
    Run(20, 1); // capacity reached: the sweep ends and the next begins
    EXPECT_EQ(ddswitch.events, "off on ");
    EXPECT_TRUE(timer.enabled);
    EXPECT_FALSE(choices);
    EXPECT_EQ(rec.BitCount, 0);
    EXPECT_TRUE(diagram.NeedsPaint());
}

TEST_F(BitRecorderFixture, ASweepEndsByTimeAndItsLastSampleIsDrawnButNotKept) {
    Start(0); // 1 s, 50 samples
    inputs = 3;
    // Ticks 30 ms apart fall at 0, 30 and so on. The 34th at 990 ms is still inside the second;
    // the 35th at 1020 ms ends the sweep, well before 50 samples are reached.
    const int ticks = Run(30);
    EXPECT_EQ(ticks, 35);
    EXPECT_FALSE(timer.enabled);
    EXPECT_FALSE(ddswitch.state);
    EXPECT_TRUE(rec.ChoicesEnabled);
    ASSERT_EQ(rec.BitCount, 34);
    EXPECT_EQ(rec.BitSamples[33].TimeMs, 990);
    EXPECT_EQ(Lines().back(), Data(0.99, 7, 1.02, 7)); // the unkept sample at 1.02 s
    EXPECT_EQ(rec.TextLines(PlainNumbers).size(), 34u);
    EXPECT_EQ(rec.TextLines(PlainNumbers).back(), "0.99\t3");
    surface.Clear();
    diagram.Paint();
    EXPECT_EQ(Lines().back(), Data(0.96, 7, 0.99, 7));
}

TEST_F(BitRecorderFixture, ACapacitySweepNeverWritesBeyondTheBuffer) {
    Start(22); // 1500 samples in 24 hours
    // At 1 ms a tick the 24 hours are far from over, so the full buffer ends the sweep: tick 1501
    // finds no room.
    EXPECT_EQ(Run(1), 1501);
    EXPECT_EQ(rec.BitCount, 1500);
    EXPECT_EQ(rec.BitSamples.size(), 1500u);
    EXPECT_EQ(rec.BitSamples[1499].TimeMs, 1499);
}

TEST_F(BitRecorderFixture, TheTextCopyHasTheTimeAndTheByte) {
    Start(3);
    Tick(5, 0);
    Tick(7, 30);
    Tick(255, 20);
    Tick(0x1FF, 20); // the byte only
    EXPECT_EQ(rec.TextLines(PlainNumbers), (std::vector<std::string>{"0.00\t5", "0.03\t7", "0.05\t255", "0.07\t255"}));
    EXPECT_EQ(rec.BitSamples[3].Inputs, 255);
}

TEST_F(BitRecorderFixture, NoKeptSamplesGiveNoText) {
    EXPECT_TRUE(rec.TextLines(PlainNumbers).empty());
    Start(3);
    EXPECT_TRUE(rec.TextLines(PlainNumbers).empty());
}

TEST_F(BitRecorderFixture, AFailedReadingFallsBackAndTheSweepGoesOn) {
    Start(3);
    Tick(1);
    Tick(2);
    surface.Clear();
    // A negative value stands for a failed reading: it is reported through NoHardClick and leaves
    // no sample and no line.
    Tick(-1);
    EXPECT_EQ(noHard, 1);
    EXPECT_EQ(rec.BitCount, 2);
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_TRUE(timer.enabled);
    Tick(3);
    EXPECT_EQ(rec.BitCount, 3);
}

TEST_F(BitRecorderFixture, StoppingKeepsTheSamplesWhichFollowTheTimeBase) {
    Start(3);
    for (int i = 0; i < 10; ++i) Tick(i);
    ddswitch.SetStateOn(false);
    EXPECT_FALSE(timer.enabled);
    EXPECT_TRUE(rec.ChoicesEnabled);
    surface.Clear();
    // While stopped, a new time base redraws at once from the kept samples, without a call to
    // Paint.
    rec.timeddChange(6); // 50 s, grid every 5 s
    EXPECT_EQ(diagram.Xmax(), 50);
    EXPECT_EQ(diagram.Xdiv(), 5);
    EXPECT_EQ(Lines().back(), Data(0.16, 7, 0.18, 7)); // the last step, redrawn on the new scale
}

TEST_F(BitRecorderFixture, ThePenColourRedrawsOnlyWhileStopped) {
    EXPECT_EQ(rec.ddcolorselChange(0), clNavy);
    EXPECT_EQ(rec.ddcolorselChange(1), clYellow);
    EXPECT_EQ(rec.ddcolorselChange(2), clGray);
    EXPECT_EQ(rec.ddcolorselChange(3), clSilver);

    diagram.Paint();
    rec.ddcolorselChange(1);
    rec.colorddChange(clRed);
    EXPECT_EQ(rec.BitPenColor, clRed);
    EXPECT_TRUE(diagram.NeedsPaint());

    Start(3);
    Tick(0);
    // During a sweep the new colour applies from the next lines on; those already drawn stay as
    // they are.
    rec.colorddChange(clBlue);
    EXPECT_FALSE(diagram.NeedsPaint());
    surface.Clear();
    Tick(0);
    EXPECT_EQ(surface.Of(Op::Line).front().pen, clBlue);
}
