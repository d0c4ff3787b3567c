/*
 * Runs the same sweep tests on the Y-t and the bit recorder through their common base Sweep. A Rig
 * wires one recorder to a fake clock and to SweepControls, which is both its timer and its start
 * switch. Nothing ticks by itself: Run advances the clock, calls Tick and stops once the recorder
 * has disabled the timer, so tick counts and sample times are exact. The time base has to be
 * chosen before the switch goes on, an order that Rig::Start keeps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/sweep.h"
#include "sweep_controls.h"
#include "recorders/voltage_scale.h"
#include "recorders/yt_recorder.h"

// The sweep machine as both recorders that sweep use it, on the simulated inputs.

using namespace kelvara;

namespace {

using Controls = kelvara::test::SweepControls;

// Both lambdas in the table name Sweep in their return type, so that they convert to this one
// function pointer type. The bit recorder's leaves the scale unused, as its constructor takes
// none.
struct Kind {
    const char* name;
    std::unique_ptr<Sweep> (*make)(Device&, Clock&, const VoltageScale&, TDiagram&, Controls&);
};

const Kind kinds[] = {
    {"yt",
     [](Device& d, Clock& c, const VoltageScale& s, TDiagram& g, Controls& k) -> std::unique_ptr<Sweep> {
         return std::make_unique<YtRecorder>(d, c, s, g, k, k);
     }},
    {"bit",
     [](Device& d, Clock& c, const VoltageScale&, TDiagram& g, Controls& k) -> std::unique_ptr<Sweep> {
         return std::make_unique<BitRecorder>(d, c, g, k, k);
     }},
};

// The device is built from the clock, and the recorder refers to the members above it, so rec
// stays below them and is destroyed before them.
struct Rig {
    explicit Rig(const Kind& kind, uint32_t startMs = 1000) : clock(startMs) {
        rec = kind.make(device, clock, scale, diagram, controls);
        // SetStateOn calls through this pointer, so it is set before the first switching.
        controls.sweep = rec.get();
        rec->OnSampleKept = [this](int i) { kept.push_back(i); };
    }
    void Start(int entry) {
        rec->TimeBaseChange(entry);
        controls.SetStateOn(true);
    }
    // Ticks every stepMs while the timer runs, at most maxTicks times.
    int Run(uint32_t stepMs, int maxTicks = 100000) {
        int ticks = 0;
        for (; controls.running && ticks < maxTicks; ++ticks) {
            clock.Advance(stepMs);
            rec->Tick();
        }
        return ticks;
    }
    FakeClock clock;
    Device device{clock};
    VoltageScale scale;
    TDiagram diagram;
    Controls controls;
    std::unique_ptr<Sweep> rec;
    std::vector<int> kept;
};

std::string Time(const std::string& line) { return line.substr(0, line.find('\t')); }

class SweepOfEachRecorder : public ::testing::TestWithParam<Kind> {};

std::string KindName(const ::testing::TestParamInfo<Kind>& info) { return info.param.name; }

} // namespace

TEST_P(SweepOfEachRecorder, EndsByTimeOrByCapacityAndKeepsEverySampleButTheLast) {
    struct Case {
        int entry;
        uint32_t stepMs;
        uint32_t clockStart;
        int kept; // the tick after these ends the sweep
        const char* lastTime;
    };
    // The first tick gives the sample at 0.00, so sample n lies at (n - 1) * stepMs: the 34th late
    // one is at 33 * 30 = 990 ms, and the next tick, at 1020 ms, is past the second. In the 20 min
    // case the last sample is at 1499 ms, written as 1.50. The start 0xFFFFFF00 leaves 256 ms
    // until the wrap, which falls between the eighth and the ninth tick.
    const Case cases[] = {
        {0, 20, 1000, 50, "0.98"},        // 1 s: capacity 50 reached as the time runs out
        {0, 30, 1000, 34, "0.99"},        // late ticks: the time ends it first
        {2, 100, 1000, 50, "4.90"},       // 5 s at a tenth of the pace: by time
        {11, 1, 1000, 1500, "1.50"},      // 20 min: by capacity, the whole buffer
        {0, 30, 0xFFFFFF00u, 34, "0.99"}, // the millisecond clock wraps during the sweep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " every " << c.stepMs << " ms from " << c.clockStart);
        Rig rig(GetParam(), c.clockStart);
        rig.Start(c.entry);
        EXPECT_EQ(rig.Run(c.stepMs), c.kept + 1);
        EXPECT_FALSE(rig.controls.running);
        // The false comes from the recorder: the test itself never switches off.
        EXPECT_EQ(rig.controls.switched, (std::vector<bool>{true, false}));
        EXPECT_TRUE(rig.rec->ChoicesEnabled);
        ASSERT_EQ(rig.rec->Count, c.kept);
        std::vector<int> every(static_cast<size_t>(c.kept));
        for (int i = 0; i < c.kept; ++i) every[static_cast<size_t>(i)] = i;
        EXPECT_EQ(rig.kept, every);
        const auto lines = rig.rec->TextLines(PlainNumbers);
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.kept));
        EXPECT_EQ(Time(lines.front()), "0.00");
        EXPECT_EQ(Time(lines.back()), c.lastTime);
    }
}

TEST_P(SweepOfEachRecorder, StartingTakesTheTimeBaseAndLocksTheChoices) {
    Rig rig(GetParam());
    std::vector<bool> enabled;
    rig.rec->OnChoicesEnabled = [&](bool e) { enabled.push_back(e); };
    // Painting first clears the pending request, so the check below sees the one made by the
    // start.
    rig.diagram.Paint();
    rig.Start(7); // 60 s, 1000 samples
    EXPECT_EQ(rig.rec->Capacity, 1000);
    EXPECT_EQ(rig.rec->DurationMs, 60000);
    EXPECT_EQ(rig.controls.interval, 60);
    EXPECT_TRUE(rig.controls.running);
    EXPECT_EQ(enabled, (std::vector<bool>{false}));
    EXPECT_TRUE(rig.diagram.NeedsPaint());
    EXPECT_EQ(rig.diagram.Xmax(), 60);
    EXPECT_EQ(rig.diagram.Xdiv(), 5);
}

TEST_P(SweepOfEachRecorder, DauerStartsTheNextSweepAtOnceWithTheTimeBaseChosenNow) {
    Rig rig(GetParam());
    rig.rec->Dauer = true;
    rig.Start(0);
    EXPECT_EQ(rig.Run(20, 40), 40);
    rig.rec->TimeBaseEntry = 1; // 2 s, 100 samples, for the next sweep
    rig.kept.clear();
    // Ticks 41 to 50 fill the 50 places; tick 51, at 1 s, turns the switch off and on again.
    EXPECT_EQ(rig.Run(20, 11), 11);
    EXPECT_EQ(rig.controls.switched, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(rig.controls.running);
    EXPECT_FALSE(rig.rec->ChoicesEnabled);
    EXPECT_EQ(rig.rec->Count, 0);
    EXPECT_EQ(rig.rec->Capacity, 100);
    EXPECT_EQ(rig.kept.size(), 10u); // the eleventh tick ended the first sweep

    rig.Run(20, 3);
    ASSERT_EQ(rig.rec->Count, 3);
    EXPECT_EQ(Time(rig.rec->TextLine(0, PlainNumbers)), "0.00"); // the new sweep's own clock
    rig.rec->Dauer = false;
    // 97 samples are still to come, and one more tick ends the sweep.
    EXPECT_EQ(rig.Run(20), 98);
    EXPECT_EQ(rig.rec->Count, 100);
    EXPECT_EQ(rig.controls.switched, (std::vector<bool>{true, false, true, false}));
}

TEST_P(SweepOfEachRecorder, StoppingByHandKeepsTheSamplesAndDauerDoesNotRestart) {
    Rig rig(GetParam());
    rig.rec->Dauer = true;
    rig.Start(3);
    // Entry 3 lasts 10 s, so these 25 ticks stop well before its end.
    rig.Run(20, 25);
    rig.controls.SetStateOn(false);
    EXPECT_FALSE(rig.controls.running);
    EXPECT_TRUE(rig.rec->ChoicesEnabled);
    EXPECT_EQ(rig.controls.switched, (std::vector<bool>{true, false}));
    EXPECT_EQ(rig.rec->Count, 25);
    EXPECT_EQ(rig.rec->TextLines(PlainNumbers).size(), 25u);

    rig.controls.SetStateOn(true); // on again: a fresh sweep
    EXPECT_EQ(rig.rec->Count, 0);
    EXPECT_TRUE(rig.rec->TextLines(PlainNumbers).empty());
}

// gtest accepts letters, digits and underscores in these names and wants them unique, which a new
// entry in kinds has to respect.
INSTANTIATE_TEST_SUITE_P(Recorders, SweepOfEachRecorder, ::testing::ValuesIn(kinds), KindName);
