/*
 * Runs triggered sweeps of the Y-t and bit recorders without hardware or real time. A Rig joins a
 * recorder to a fake clock, scripted inputs and SweepControls, which is its timer and its switch
 * at once. Start sets the trigger and turns the switch on, which calls SwitchChanged and arms the
 * recorder; Run then advances the clock and calls Tick until the timer is disabled or a limit is
 * reached. What the recorder reports through OnSampleKept and OnArmed is logged and compared with
 * its samples, text lines and time axis. The last tests check the parsing of conditions and volts
 * by itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/german_c_numbers.h"
#include "doubles/fake_clock.h"
#include "doubles/recording_surface.h"
#include "hardware/device.h"
#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/sweep.h"
#include "sweep_controls.h"
#include "recorders/trigger.h"
#include "recorders/voltage_scale.h"
#include "recorders/yt_recorder.h"

// Armed sweeps of both recorders: the inputs are functions of the fake clock, so the
// trigger moment and the samples before it are known to the millisecond.

using namespace kelvara;

namespace {

using Controls = kelvara::test::SweepControls;

// The level of every input at a time of the clock: analog counts of A and B, the byte.
using Inputs = std::function<int(uint32_t nowMs, int channel)>; // channel 1, 2; 0 = digital

struct Rig {
    // The members declared below are already built when this body runs, so the recorder can be
    // given references to them. The callbacks hold this, so a Rig has to stay where it was made.
    Rig(bool bit, Inputs in) : inputs(std::move(in)) {
        if (bit) {
            auto r = std::make_unique<BitRecorder>(device, clock, diagram, controls, controls);
            r->ReadDigitalInputs = [this] { return inputs(clock.Peek(), 0); };
            r->ReadAnalogInput = [this](int ch) { return inputs(clock.Peek(), ch); };
            // The bit recorder gets no scale in its constructor, unlike the Y-t one, but its
            // conditions on A and B are in volts too.
            r->TriggerScale = &scale;
            rec = std::move(r);
        } else {
            auto r = std::make_unique<YtRecorder>(device, clock, scale, diagram, controls, controls);
            r->ReadAnalogInput = [this](int ch) { return ch <= 2 ? inputs(clock.Peek(), ch) : 0; };
            r->ReadDigitalInputs = [this] { return inputs(clock.Peek(), 0); };
            rec = std::move(r);
        }
        // Has to be set before the switch is first turned: SetStateOn calls SwitchChanged through
        // this pointer, which is null until now.
        controls.sweep = rec.get();
        rec->OnSampleKept = [this](int i) { kept.push_back(i); };
        rec->OnArmed = [this](bool a) { armedLog.push_back(a); };
    }
    // ParseTrigger leaves the pretrigger share at 0, so percent is put in after the parsed trigger
    // is taken over. Trigger and time base must both be set before the switch goes on, since that
    // is what arms the sweep. If the condition does not parse, the ASSERT leaves with the switch
    // still off.
    void Start(const char* condition, int percent, int entry = 0) {
        const Result<Trigger> t = ParseTrigger(condition, 5.0);
        ASSERT_TRUE(t.ok()) << condition;
        rec->trigger = *t;
        rec->trigger.pretriggerPercent = percent;
        rec->TimeBaseChange(entry);
        controls.SetStateOn(true);
    }
    // Returns the ticks made, which tells a sweep that ended by itself from one stopped by
    // maxTicks. The limit is needed because an armed recorder whose trigger never comes keeps its
    // timer running.
    int Run(uint32_t stepMs, int maxTicks) {
        int ticks = 0;
        for (; controls.running && ticks < maxTicks; ++ticks) {
            clock.Advance(stepMs);
            rec->Tick();
        }
        return ticks;
    }
    std::vector<std::string> Times() const {
        std::vector<std::string> out;
        for (const auto& line : rec->TextLines(PlainNumbers)) out.push_back(line.substr(0, line.find('\t')));
        return out;
    }
    Inputs inputs;
    FakeClock clock{1000};
    Device device{clock};
    VoltageScale scale; // 51 counts per volt
    TDiagram diagram;
    Controls controls;
    // Declared after the parts it is built on, so it is destroyed before them.
    std::unique_ptr<Sweep> rec;
    std::vector<int> kept;
    std::vector<bool> armedLog;
};

// A step of one input at atMs from `before` to `after`; the other inputs stay at `rest`.
Inputs Step(int channel, uint32_t atMs, int before, int after, int rest = 0) {
    // Captures by copy, as the function lives on in the Rig. A sample taken exactly at atMs
    // already has the new level.
    return [=](uint32_t now, int ch) { return ch != channel ? rest : (now >= atMs ? after : before); };
}

// Both ends are included, and times are rendered as the recorder's text has them: -500 ms becomes
// -0.50.
std::vector<std::string> Expected(int fromMs, int toMs, int stepMs) {
    std::vector<std::string> out;
    for (int t = fromMs; t <= toMs; t += stepMs) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", t / 1000.0);
        out.push_back(buf);
    }
    return out;
}

struct EdgeCase {
    const char* name;
    bool bit;
    const char* condition;
    Inputs inputs;
    // -1 marks a case in which the trigger must not come.
    int keptColumn; // what the trigger sample holds
};

} // namespace

TEST(Trigger, EachConditionStartsTheSweepAtTheFirstSampleThatMeetsIt) {
    // Ticks every 20 ms from 1020 on; each input steps at 1300, so that tick is t = 0.
    const EdgeCase cases[] = {
        {"A rises", false, "A>2,0", Step(1, 1300, 10, 200), 200},
        {"B falls", false, "B<1.5", Step(2, 1300, 200, 10), 10},
        {"A still high is no edge", false, "A>2", Step(1, 1300, 110, 110, 0), -1},
        {"input 3 changes (Y-t)", false, "E3", Step(0, 1300, 0x01, 0x09), 0},
        {"input 3 changes (bit)", true, "E3", Step(0, 1300, 0xF7, 0xFF), 0xFF},
        {"another input is no change", true, "E3", Step(0, 1300, 0x00, 0x04), -1},
        {"A rises (bit)", true, "A>1", Step(1, 1300, 0, 255, 0x21), 0x21},
    };
    // At 51 counts per volt, 2 V is 102 counts: a step from 10 to 200 crosses it, while a level of
    // 110 throughout is above it but never rises through it. E3 is the bit 0x08, which differs
    // between 0x01 and 0x09 and between 0xF7 and 0xFF; 0x04 belongs to E2 and must not start
    // anything.
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.bit, c.inputs);
        rig.Start(c.condition, 0);
        EXPECT_TRUE(rig.rec->Armed());
        EXPECT_EQ(rig.Run(20, 14), 14); // up to 1280: armed, nothing kept
        EXPECT_EQ(rig.rec->Count, 0);
        EXPECT_TRUE(rig.kept.empty());
        rig.Run(20, 1);
        if (c.keptColumn < 0) {
            // 200 more ticks are 4 s, four times the sweep, and the recorder is still waiting.
            rig.Run(20, 200);
            EXPECT_TRUE(rig.rec->Armed());
            EXPECT_EQ(rig.rec->Count, 0);
            EXPECT_TRUE(rig.controls.running);
            continue;
        }
        EXPECT_FALSE(rig.rec->Armed());
        ASSERT_EQ(rig.rec->Count, 1);
        EXPECT_EQ(rig.kept, std::vector<int>{0});
        const std::string first = rig.rec->TextLine(0, PlainNumbers);
        EXPECT_EQ(first.substr(0, first.find('\t')), "0.00");
        if (c.bit) {
            EXPECT_EQ(first, "0.00\t" + std::to_string(c.keptColumn));
        }
        // The trigger sample is already at 0 ms. 49 more ticks bring the samples from 20 to 980
        // ms, and the 50th, at 1000 ms, ends the sweep.
        EXPECT_EQ(rig.Run(20, 1000), 50); // the rest of the 1 s sweep as without a trigger
        EXPECT_EQ(rig.Times(), Expected(0, 980, 20));
        EXPECT_EQ(rig.armedLog, (std::vector<bool>{true, false}));
    }
}

TEST(Trigger, VorlaufKeepsTheSharedSamplesBeforeTheTriggerWithNegativeTimes) {
    struct Case {
        int percent;
        uint32_t stepAt;
        int pretrigger;         // samples kept from before the trigger
        int firstMs, lastMs;    // times of the kept samples
        double xmin, xmax;
    };
    // The sweep is 50 samples of 20 ms, so 50 % is 25 before the trigger and 25 from it on, -500
    // to 480 ms. With the step at 1300 only the 14 ticks from 1020 to 1280 came before it, so the
    // times begin at -280.
    const Case cases[] = {
        {0, 2000, 0, 0, 980, 0, 1},
        {50, 2000, 25, -500, 480, -0.5, 0.5}, // the ring went round: only the newest 25
        {50, 1300, 14, -280, 480, -0.5, 0.5}, // early trigger: the ring is not full yet
        {20, 2000, 10, -200, 780, -0.2, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " % with the step at " << c.stepAt);
        Rig rig(false, Step(1, c.stepAt, 0, 255));
        rig.Start("A>2,5", c.percent);
        // Checked before the first tick: the axis follows the share asked for, not the samples
        // found, so it starts at -0.5 even where only 14 precede the trigger.
        EXPECT_EQ(rig.diagram.Xmin(), c.xmin);
        EXPECT_EQ(rig.diagram.Xmax(), c.xmax);
        rig.Run(20, 1000);
        EXPECT_EQ(rig.rec->PretriggerCount, c.pretrigger);
        EXPECT_EQ(rig.Times(), Expected(c.firstMs, c.lastMs, 20));
        const auto& s = static_cast<YtRecorder&>(*rig.rec).YtSamples;
        for (int i = 0; i < rig.rec->Count; ++i)
            EXPECT_EQ(s[static_cast<size_t>(i)].A, i < c.pretrigger ? 0 : 255) << i;
        std::vector<int> every;
        // Samples from before the trigger are reported as well, with the indices they have in the
        // finished sweep and in ascending order.
        for (int i = 0; i < rig.rec->Count; ++i) every.push_back(i);
        EXPECT_EQ(rig.kept, every);
    }
}

TEST(Trigger, SwitchingOffWhileArmedRecordsNothingAndImmediateRestoresTheAxis) {
    // The step is far beyond the 300 ticks below, which end at 7000 ms, so the recorder stays
    // armed.
    Rig rig(false, Step(1, 100000, 0, 255));
    rig.Start("A>1", 50);
    rig.Run(20, 300);
    EXPECT_TRUE(rig.rec->Armed());
    rig.controls.SetStateOn(false);
    EXPECT_FALSE(rig.rec->Armed());
    EXPECT_FALSE(rig.controls.running);
    EXPECT_EQ(rig.rec->Count, 0);
    EXPECT_TRUE(rig.rec->TextLines(PlainNumbers).empty());
    EXPECT_EQ(rig.armedLog, (std::vector<bool>{true, false}));

    // A default Trigger starts at once. The time base is not set again here, so switching on must
    // itself bring the axis back to 0 to 1.
    rig.rec->trigger = Trigger{};
    rig.controls.SetStateOn(true);
    EXPECT_FALSE(rig.rec->Armed());
    EXPECT_EQ(rig.diagram.Xmin(), 0);
    EXPECT_EQ(rig.diagram.Xmax(), 1);
    rig.Run(20, 1);
    EXPECT_EQ(rig.rec->Count, 1);
}

TEST(Trigger, AVorlaufAxisIsLabelledInRoundStepsAndTheOwnAxisAsBefore) {
    const auto xLabels = [](const RecordingSurface& s) { // below the plot
        std::vector<std::string> out;
        for (const auto& c : s.Of(RecordingSurface::Op::Text))
            if (c.halign == HAlign::Center && c.valign == VAlign::Top && c.y1 > s.Height() - TDiagram::BottomMargin)
                out.push_back(c.text);
        return out;
    };
    struct Case {
        bool bit;
        int percent, entry;
        std::vector<std::string> labels; // the caption last
    };
    // Labels stand at round multiples of the step and not at the ends of the axis: 50 % of 10 s is
    // -5 to 5, labelled from -4 to 4 in steps of 2.
    const Case cases[] = {
        {false, 20, 0, {"-0.2", "0.0", "0.2", "0.4", "0.6", "0.8", "t in Sekunden"}},
        {true, 50, 3, {"-4", "-2", "0", "2", "4", "t in Sekunden"}},
        {false, 10, 22, {"0:00", "3:00", "6:00", "9:00", "12:00", "15:00", "18:00", "21:00", "t in h:mm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " % of entry " << c.entry);
        Rig rig(c.bit, Step(1, 100000, 0, 255));
        RecordingSurface surface(600, 300);
        c.bit ? BitRecorder::ApplyLayout(rig.diagram) : YtRecorder::ApplyLayout(rig.diagram);
        rig.diagram.SetCanvas(&surface);
        rig.Start("A>1", c.percent, c.entry);
        // Drops whatever was drawn so far, so the labels found come from the next painting alone.
        surface.Clear();
        rig.diagram.Paint();
        EXPECT_EQ(xLabels(surface), c.labels);

        // Without the trigger the axis is the time base's own again, with its own labels.
        rig.controls.SetStateOn(false);
        rig.rec->trigger = Trigger{};
        rig.controls.SetStateOn(true);
        surface.Clear();
        rig.diagram.Paint();
        const auto own = xLabels(surface);
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(own.front(), c.entry == 0 ? "0.0" : "  0");
        EXPECT_EQ(own.back(), "t in Sekunden");
    }
}

// The readout under the cursors is painted again for the samples kept now while a sweep
// runs (at most every 50 ms) and when it ends; cursors the new axis left out come back.
TEST(Trigger, TheCursorReadoutTellsOfTheSamplesKeptNow) {
    // E0 goes on at 2000 ms, which is the trigger, and the byte becomes 3 at 2100 ms, so the
    // readout tells which moment a cursor looks at.
    Rig rig(true, [](uint32_t now, int ch) { return ch != 0 ? 0 : now >= 2100 ? 3 : now >= 2000 ? 1 : 0; });
    RecordingSurface surface(600, 300);
    BitRecorder::ApplyLayout(rig.diagram);
    rig.diagram.SetCanvas(&surface);
    rig.rec->TimeBaseChange(0); // 1 s
    rig.diagram.Paint();
    rig.rec->ToggleCursors();
    EXPECT_NEAR(rig.rec->Cursors.At(1), 2.0 / 3, 1e-9);
    rig.Start("E0", 50); // -0.5 to 0.5 s: the second cursor is outside
    // The cursors return at one and two thirds of the new axis: -0.5 + 1/3 is -1/6 and -0.5 + 2/3
    // is 1/6.
    EXPECT_NEAR(rig.rec->Cursors.At(0), -1.0 / 6, 1e-9);
    EXPECT_NEAR(rig.rec->Cursors.At(1), 1.0 / 6, 1e-9);

    std::vector<uint32_t> paintedAt;
    const auto readout = [&] {
        // The escape is the ä in Latin-1, and rfind from position 0 matches only at the start of
        // the text.
        for (const auto& t : surface.Texts())
            if (t.rfind("Eing\xE4nge: ", 0) == 0) return t;
        return std::string();
    };
    std::string last;
    for (int ticks = 0; rig.controls.running && ticks < 1000; ++ticks) {
        rig.clock.Advance(20);
        rig.rec->Tick();
        if (!rig.diagram.NeedsPaint()) continue; // as the window paints what was invalidated
        surface.Clear();
        rig.diagram.Paint();
        paintedAt.push_back(rig.clock.Peek());
        last = readout();
    }
    EXPECT_FALSE(rig.controls.running);
    // The first cursor is at -167 ms, clock time 1833, where the byte was still 0; the second is
    // at 167 ms, clock time 2167, after the change to 3.
    EXPECT_EQ(last, "Eing\xE4nge: 0 bei t1   3 bei t2");
    // While the sweep after the trigger ran, about every 50 ms; no closer than that but
    // at the trigger and at the end.
    ASSERT_GE(paintedAt.size(), 9u);
    int close = 0;
    for (size_t i = 1; i < paintedAt.size(); ++i) close += paintedAt[i] - paintedAt[i - 1] < Sweep::ReadoutRefreshMs;
    EXPECT_LE(close, 2);
}

TEST(Trigger, DauerArmsAgainAfterEachSweep) {
    // A high from 1400 to 1800, 2200 to 2600, 3000 to 3400 ...
    Rig rig(false, [](uint32_t now, int ch) { return ch == 1 && now >= 1000 && (now - 1000) / 400 % 2 == 1 ? 255 : 0; });
    std::vector<uint32_t> starts;
    // Replaces the log the Rig installed, so kept stays empty in this test. Index 0 marks the
    // start of a sweep.
    rig.rec->OnSampleKept = [&](int i) {
        if (i == 0) starts.push_back(rig.clock.Peek());
    };
    rig.rec->Dauer = true;
    rig.Start("A>2", 0);
    rig.Run(20, 150); // up to 4000
    // The first sweep runs from 1400 to 2400 and so covers the rise at 2200. When it arms again A
    // is already high, and that is no edge, so the next start is the rise at 3000. Each end turns
    // the switch off and on again.
    EXPECT_EQ(starts, (std::vector<uint32_t>{1400, 3000}));
    EXPECT_EQ(rig.controls.switched, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_TRUE(rig.rec->Armed()); // the second sweep ended at 4000 and armed once more
    EXPECT_EQ(rig.armedLog, (std::vector<bool>{true, false, true, false, true}));
}

TEST(Trigger, ParsesConditionsAsTheCommandLineTakesThem) {
    struct Ok {
        const char* text;
        Trigger::Kind kind;
        int input;
        double volts;
    };
    // Input is 1 for A and 2 for B, but for E it is the bit number from 0 to 7. Plus and minus
    // mean the same as > and <. The second argument of ParseTrigger is the highest voltage
    // allowed, itself included: B>5 passes with 5.0, while A>5,1 below does not.
    const Ok good[] = {
        {"A>2,5", Trigger::Kind::Rises, 1, 2.5}, {"A<0.5", Trigger::Kind::Falls, 1, 0.5},
        {"B>5", Trigger::Kind::Rises, 2, 5.0},   {"B<1,25", Trigger::Kind::Falls, 2, 1.25},
        {"E0", Trigger::Kind::Changes, 0, 0},    {"E7", Trigger::Kind::Changes, 7, 0},
        {"A+2,5", Trigger::Kind::Rises, 1, 2.5}, {"A-2,5", Trigger::Kind::Falls, 1, 2.5},
        {"B+0.5", Trigger::Kind::Rises, 2, 0.5}, {"B-5", Trigger::Kind::Falls, 2, 5.0},
    };
    for (const Ok& g : good) {
        SCOPED_TRACE(g.text);
        const Result<Trigger> t = ParseTrigger(g.text, 5.0);
        ASSERT_TRUE(t.ok()) << t.reason();
        EXPECT_EQ(t->kind, g.kind);
        EXPECT_EQ(t->input, g.input);
        EXPECT_DOUBLE_EQ(t->volts, g.volts);
        EXPECT_EQ(t->pretriggerPercent, 0);
    }
    // Among these are a second decimal mark, a negative voltage, two signs in a row, a bit number
    // of two digits and a small letter for the input.
    for (const char* bad : {"", "A", "A>", "A>x", "A>5,1", "A>1,2,3", "A>-1", "A=2", "A--1", "A+-1", "A+", "B-x", "A*1", "C>1", "E8", "E", "E01", "a>1"}) {
        SCOPED_TRACE(bad);
        const Result<Trigger> t = ParseTrigger(bad, 5.0);
        EXPECT_FALSE(t.ok());
        EXPECT_STRNE(t.reason(), "");
    }
    EXPECT_FALSE(ParseTrigger("A>3", 2.5).ok()); // the Zelle box's range
}

TEST(Trigger, VoltsReadTheSameWhenTheCLibraryTakesTheGermanComma) {
    // Has to live as long as the calls below. In a German C locale strtod stops at the point, so
    // 2.5 would read as 2 if the parsing relied on it.
    kelvara::test::GermanCNumbers german;
    if (!german.ok) GTEST_SKIP() << "no German locale";
    for (const char* text : {"2,5", "2.5"}) {
        const Result<double> v = ParseVolts(text);
        ASSERT_TRUE(v.ok()) << text;
        EXPECT_EQ(*v, 2.5) << text;
    }
}
