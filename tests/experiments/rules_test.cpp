// The rules of the traffic light and the lift: each breach once, with its time.
#include <gtest/gtest.h>

#include "experiments/run_on_device.h"

using namespace kelvara;
using namespace kelvara::experiments;

namespace {

struct Write {
    double at;   // seconds
    int outputs; // the byte written then
};

// One run: the writes in order of time, then waiting until the given second. The writes must not
// be empty, since the wait starts at the last one. The breaches are the full lines expected, in
// order, and none for a proper run.
struct Case {
    const char* what;
    const char* experiment;
    std::vector<Write> writes;
    double until;
    std::vector<std::string> breaches;
};

const char* const kBothGreen = "Autos und Fu\xDFg\xE4nger haben gleichzeitig Gr\xFCn";
const char* const kBothWays = "Motor l\xE4uft gleichzeitig auf und ab";
const char* const kDoorOpen = "Aufzug f\xE4hrt mit offener T\xFCr";
// Split after the escape because b and e are hex digits and would be read as part of it.
const char* const kPastTop = "Aufzug f\xE4hrt \xFC" "ber das oberste Stockwerk hinaus";
const char* const kPastBottom = "Aufzug f\xE4hrt unter das unterste Stockwerk hinaus";

// The time is passed as finished text, with a decimal comma and two decimals, so the format of the
// report is checked too.
std::string At(const char* time, const char* text) { return std::string("Fehler bei ") + time + " s: " + text; }

TEST(Rules, EachBreachIsReportedOnceWhenItBegins) {
    // Ampel: 1 car red, 2 yellow, 4 green, 8 walker red, 16 walker green.
    const Case cases[] = {
        {"a safe cycle", "ampel", {{0, 4 + 8}, {5, 2 + 8}, {7, 1 + 8}, {8, 1 + 16}, {18, 1 + 8}, {20, 4 + 8}}, 30, {}},
        {"both green", "ampel", {{0, 4 + 8}, {12.34, 4 + 16}}, 30, {At("12,34", kBothGreen)}},
        {"both green, set bit by bit", "ampel", {{0, 4 + 8}, {3, 4 + 8 + 16}, {3.5, 4 + 16}, {4, 16}}, 10,
         {At("3,00", kBothGreen)}},
        {"both green twice", "ampel", {{1, 4 + 16}, {2, 16}, {2.5, 4 + 16}}, 10,
         {At("1,00", kBothGreen), At("2,50", kBothGreen)}},
        {"up and down at once", "aufzug", {{0.5, 1 + 2}, {1, 0}}, 5, {At("0,50", kBothWays)}},
        {"moving with the door open", "aufzug", {{0, 4}, {2, 1 + 4}, {2.5, 1}, {3, 0}}, 5, {At("2,00", kDoorOpen)}},
        {"a proper ride up and back", "aufzug", {{0, 1}, {8, 0}, {8.5, 4}, {10, 0}, {11, 2}, {19, 0}}, 25, {}},
        // 4 s a floor: the cab leaves the top floor's switch 0,05 floors (0,2 s) past it.
        {"past the top floor", "aufzug", {{0, 1}}, 20, {At("8,21", kPastTop)}},
        {"below the ground floor", "aufzug", {{1, 2}, {2, 0}}, 5, {At("1,21", kPastBottom)}},
    };
    for (const auto& c : cases) {
        RunOnDevice run(c.experiment);
        for (const auto& w : c.writes) {
            // The clock moves before the write, so that a breach caused by the write bears its
            // time. In "both green twice" the write at 2 ends the first breach and the one at 2.5
            // begins another; in the bit by bit case the write at 3.5 merely continues the breach
            // and adds no line.
            run.At(w.at);
            run.device.WriteDigitalOutputs(w.outputs);
        }
        // Time runs on after the last write, as motion alone can cause a breach: "past the top
        // floor" writes once at 0 and breaches at 8,21. That lies between two readings 0.1 s
        // apart, so the reported time is not simply that of a reading.
        for (double t = c.writes.back().at; t <= c.until; t += 0.1) {
            run.At(t);
            EXPECT_GE(run.device.ReadDigitalInputs(), 0);
        }
        EXPECT_EQ(run.breaches, c.breaches) << c.what;
        // The lines handed to the callback and the experiment's own list must agree.
        EXPECT_EQ(run.experiment.Breaches(), c.breaches) << c.what;
    }
}

TEST(Rules, TheWalkerPressesOnScheduleAndWaitsForGreen) {
    RunOnDevice run("ampel", {"taster=20"});
    run.device.WriteDigitalOutputs(4 + 8);
    run.At(19.99);
    EXPECT_EQ(run.device.ReadDigitalInputs() & 1, 0);
    // Bit 0 is the button. With taster=20 it goes on at 20 s, not 10 ms earlier, and stays on
    // until the walker has green.
    run.At(20);
    EXPECT_EQ(run.device.ReadDigitalInputs() & 1, 1);
    run.At(35);
    EXPECT_EQ(run.device.ReadDigitalInputs() & 1, 1) << "still waiting";
    run.device.WriteDigitalOutputs(1 + 16);
    run.At(35.01);
    EXPECT_EQ(run.device.ReadDigitalInputs() & 1, 0) << "walking";
    run.device.WriteDigitalOutputs(4 + 8);
    run.At(39.99);
    EXPECT_EQ(run.device.ReadDigitalInputs() & 1, 0);
    // The next press comes at 2 * 20 = 40 s, counted from the start and not from the green at 35
    // s.
    run.At(40);
    EXPECT_EQ(run.device.ReadDigitalInputs() & 1, 1) << "the next walker";
    EXPECT_TRUE(run.breaches.empty());
}

TEST(Rules, TheLiftShowsItsFloorsAndTakesCallsOnSchedule) {
    // Bits 0 to 2 of the inputs are the floor switches and the bits from 4 up the calls. At 4 s a
    // floor, the cab is halfway at 2 s with no switch on, and at the first floor at 4 s.
    RunOnDevice run("aufzug", {"fahrzeit=4", "ruf=15", "seed=7"});
    EXPECT_EQ(run.device.ReadDigitalInputs(), 1) << "on the ground floor, no call";
    run.device.WriteDigitalOutputs(1);
    run.At(2);
    EXPECT_EQ(run.device.ReadDigitalInputs() & 7, 0) << "between floors";
    run.At(4);
    EXPECT_EQ(run.device.ReadDigitalInputs() & 7, 2) << "first floor";
    run.device.WriteDigitalOutputs(0);
    run.At(14.99);
    EXPECT_EQ(run.device.ReadDigitalInputs() >> 4, 0);
    run.At(15);
    const int calls = run.device.ReadDigitalInputs() >> 4;
    // Exactly one call may be lit. Which one is left to the seed, so the rest of the test works
    // for any of the three floors.
    ASSERT_TRUE(calls == 1 || calls == 2 || calls == 4) << calls;
    // Go to the calling floor and open the door: the call goes out.
    const int floor = calls == 1 ? 0 : calls == 2 ? 1 : 2;
    double t = 15;
    // The cab stands at the first floor, so a call there needs no ride. For calls == 4 the floor
    // is 2: output 1 drives up, t becomes 19, and the switches read 1 << 2 = 4.
    if (floor != 1) {
        run.device.WriteDigitalOutputs(floor > 1 ? 1 : 2);
        t += 4;
        run.At(t);
        run.device.WriteDigitalOutputs(0);
    }
    EXPECT_EQ(run.device.ReadDigitalInputs() & 7, 1 << floor);
    EXPECT_EQ(run.device.ReadDigitalInputs() >> 4, calls) << "lit until the door opens";
    // The motor is already off here; opening the door while it runs would add a breach and fail
    // the last check.
    run.device.WriteDigitalOutputs(4);
    run.At(t + 0.02);
    EXPECT_EQ(run.device.ReadDigitalInputs() >> 4, 0);
    EXPECT_TRUE(run.breaches.empty());
}

TEST(Rules, TheSameSeedCallsTheSameFloors) {
    // Samples the call bits at 2, 4, up to 24 s, in step with ruf=2. With no output written the
    // door is never opened, so the seed is all that differs between runs.
    auto floors = [](const char* seed) {
        RunOnDevice run("aufzug", {"ruf=2", std::string("seed=") + seed});
        std::vector<int> seen;
        for (int k = 1; k <= 12; ++k) {
            run.At(2.0 * k);
            seen.push_back(run.device.ReadDigitalInputs() >> 4);
        }
        return seen;
    };
    EXPECT_EQ(floors("3"), floors("3"));
    EXPECT_NE(floors("3"), floors("4"));
}

} // namespace
