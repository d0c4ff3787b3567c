// Each model against the solution of its equations, on the fake clock.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "experiments/run_on_device.h"

using namespace kelvara;
using namespace kelvara::experiments;

namespace {

// Spreads 0 to 5 V over the readings 0 to 255, as 5 * 51 = 255. The tolerance of 1.0 used below is
// thus about 0.02 V.
constexpr double kCountsPerVolt = 51.0;

// Times are multiples of tau, so one formula fits every pair of parts. At k = 1 the capacitor has
// 5 * (1 - 1/e) = 3.16 V, which is about 161 counts.
TEST(AnalyticSolutions, TheCapacitorChargesAndDischargesWithItsTimeConstant) {
    struct Case {
        const char* r;
        const char* c;
        double tau;
    };
    // tau is R times C: 10k and 100u give 1 s, 4,7k and 470u give 2.209 s. The values use the
    // decimal comma.
    const Case cases[] = {{"10k", "100u", 1.0}, {"4,7k", "470u", 4.7e3 * 470e-6}, {"1M", "1u", 1.0}, {"100", "1m", 0.1}};
    for (const auto& c : cases) {
        RunOnDevice run("rc", {std::string("R=") + c.r, std::string("C=") + c.c});
        EXPECT_EQ(run.device.ReadAnalogInput(1), 0) << "the capacitor starts empty";
        run.device.WriteDigitalOutputs(1);
        for (double k : {0.5, 1.0, 2.0, 3.0}) {
            run.At(k * c.tau);
            const double uc = 5.0 * (1 - std::exp(-k));
            EXPECT_NEAR(run.device.ReadAnalogInput(1), uc * kCountsPerVolt, 1.0) << c.r << " " << c.c << " t=" << k;
            // Resistor and capacitor share the 5 V, so the two inputs add up to the supply while
            // charging.
            EXPECT_NEAR(run.device.ReadAnalogInput(2), (5.0 - uc) * kCountsPerVolt, 1.0) << "U_R while charging";
        }
        // After 20 tau the missing voltage is far below one count, so exactly 255 can be expected.
        // The discharge below is timed from this moment.
        run.At(20 * c.tau);
        EXPECT_EQ(run.device.ReadAnalogInput(1), 255);
        run.device.WriteDigitalOutputs(0);
        for (double k : {0.5, 1.0, 2.0}) {
            run.At((20 + k) * c.tau);
            const double uc = 5.0 * std::exp(-k);
            EXPECT_NEAR(run.device.ReadAnalogInput(1), uc * kCountsPerVolt, 1.0) << c.r << " " << c.c << " discharge";
            // The current now runs the other way, yet input 2 is expected to show the same
            // positive voltage as the capacitor.
            EXPECT_NEAR(run.device.ReadAnalogInput(2), uc * kCountsPerVolt, 1.0) << "U_R while discharging";
        }
    }
}

TEST(AnalyticSolutions, ThePendulumSwingsWithTwoPiRootLOverG) {
    for (const char* length : {"0,25", "1", "2,5"}) {
        RunOnDevice run("pendel", {std::string("L=") + length});
        // Relies on L being the first parameter in the catalogue; the entry is needed to parse the
        // text with its comma.
        const double l = *ParseValue(FindExperiment("pendel")->parameters[0], length);
        const double expected = 2 * std::numbers::pi * std::sqrt(l / 9.81);
        // The barrier darkens twice a period; the first darkening of each pass is taken.
        std::vector<double> darkened;
        int last = run.device.ReadDigitalInputs() & 1;
        // The upper limit only ends the loop if the barrier never darkens; even L = 2,5 needs
        // about 32 s for ten periods.
        for (int ms = 1; darkened.size() < 21 && ms < 200000; ++ms) {
            run.At(ms / 1000.0);
            const int now = run.device.ReadDigitalInputs() & 1;
            if (now && !last) darkened.push_back(ms / 1000.0);
            last = now;
        }
        ASSERT_EQ(darkened.size(), 21u) << length;
        // 21 darkenings enclose 20 half periods, which are 10 full ones. For L = 1 about 2.006 s
        // is expected, and the 1 ms sampling adds at most about 0.1 ms to the result.
        const double period = (darkened.back() - darkened.front()) / 10;
        EXPECT_NEAR(period, expected, 0.005 * expected) << "L = " << length;
    }
}

// -90 to 90 degrees are mapped to 0 to 5 V with rest at 2.5 V, so -30 degrees gives 1.67 V or 85
// counts.
TEST(AnalyticSolutions, ThePendulumStartsAtItsAngleOnInputA) {
    for (double angle : {10.0, -30.0, 80.0}) {
        RunOnDevice run("pendel", {"phi0=" + std::to_string(static_cast<int>(angle))});
        EXPECT_NEAR(run.device.ReadAnalogInput(1), (2.5 + 2.5 * angle / 90) * kCountsPerVolt, 1.0) << angle;
        EXPECT_EQ(run.device.ReadDigitalInputs() & 1, 0) << "away from the barrier";
    }
}

TEST(AnalyticSolutions, TheHeaterSettlesWhereHeatingAndLossBalance) {
    struct Case {
        std::vector<std::string> params;
        double ambient;
        // Bit 0 is the heater and bit 1 the fan: 1 heats, 2 only blows, 3 does both.
        int outputs;    // heater and fan
        double settled; // degrees
    };
    // The rise over ambient is P, divided by luefter when the fan runs: 60 / 3 gives 40 degrees,
    // which at 0.05 V per degree is 2 V or 102 counts. With the fan alone the box stays at
    // ambient.
    const Case cases[] = {
        {{"P=60", "Tu=20"}, 20, 1, 20 + 60.0},
        {{"P=60", "Tu=20", "luefter=3"}, 20, 3, 20 + 60.0 / 3},
        {{"P=30", "Tu=10", "luefter=2"}, 10, 3, 10 + 30.0 / 2},
        {{"P=30", "Tu=10"}, 10, 2, 10},
        {{"P=200", "Tu=20"}, 20, 1, 100}, // past the scale: the input stays at 5 V
    };
    for (const auto& c : cases) {
        auto params = c.params;
        // Without noise the tolerance of one count is enough.
        params.push_back("rauschen=0");
        params.push_back("tau=30");
        RunOnDevice run("temperatur", params);
        EXPECT_NEAR(run.device.ReadAnalogInput(1), c.ambient * 0.05 * kCountsPerVolt, 1.0)
            << "it starts at the ambient temperature";
        run.device.WriteDigitalOutputs(c.outputs);
        // 20 tau are 600 s, which is just the ten minutes a model catches up in one jump. A larger
        // tau would have to be reached in several steps.
        run.At(20 * 30);
        EXPECT_NEAR(run.device.ReadAnalogInput(1), std::min(255.0, c.settled * 0.05 * kCountsPerVolt), 1.0)
            << c.params[0] << " outputs " << c.outputs;
    }
}

TEST(AnalyticSolutions, TheHeaterActsAfterItsDeadTimeAsAFirstOrderLag) {
    RunOnDevice run("temperatur", {"P=60", "Tu=20", "tau=100", "Tt=5", "rauschen=0"});
    run.device.WriteDigitalOutputs(1);
    // Just before the dead time of 5 s ends the reading must still be 20 degrees, 1 V, 51 counts.
    // The exponential below starts only after those 5 s.
    run.At(4.9);
    EXPECT_EQ(run.device.ReadAnalogInput(1), std::lround(20 * 0.05 * kCountsPerVolt)) << "nothing yet";
    for (double after : {50.0, 100.0, 200.0}) {
        run.At(5 + after);
        const double t = 20 + 60 * (1 - std::exp(-after / 100));
        EXPECT_NEAR(run.device.ReadAnalogInput(1), t * 0.05 * kCountsPerVolt, 1.0) << after;
    }
}

TEST(AnalyticSolutions, TheGeneratorHitsItsFrequencyOverTenSeconds) {
    for (const char* form : {"sinus", "dreieck", "rechteck"})
        for (const char* f : {"0,5", "1", "7,3", "23"}) {
            RunOnDevice run("generator", {std::string("f=") + f, std::string("form=") + form});
            const double frequency = *ParseValue(FindExperiment("generator")->parameters[0], f);
            // 2.5 V is 127.5 counts and rounds to 128; a crossing is seen at the first reading
            // above that.
            const int middle = static_cast<int>(std::lround(2.5 * kCountsPerVolt));
            std::vector<double> rising;
            bool above = true; // it starts on the middle, rising
            for (int ms = 1; ms <= 10000; ++ms) {
                run.At(ms / 1000.0);
                const bool now = run.device.ReadAnalogInput(1) > middle;
                if (now && !above) rising.push_back(ms / 1000.0);
                above = now;
            }
            // At 0,5 Hz the crossings lie near 2, 4, 6 and 8 s; the one at 10 s may come just too
            // late to be seen.
            ASSERT_GE(rising.size(), 4u) << form << " " << f;
            // n crossings enclose n - 1 periods. Dividing by their own span rather than by 10 s
            // leaves out the incomplete periods at both ends.
            const double measured = (rising.size() - 1) / (rising.back() - rising.front());
            EXPECT_NEAR(measured, frequency, 0.001 * frequency) << form << " f=" << f;
        }
}

TEST(AnalyticSolutions, TheGeneratorSwingsBetweenOffsetMinusAndPlusAmplitude) {
    for (const char* form : {"sinus", "dreieck", "rechteck"}) {
        RunOnDevice run("generator", {"f=1", std::string("form=") + form, "U=1,5", "U0=3"});
        // The extremes start at the opposite ends, so the first reading replaces both. The
        // expected range is 3 ± 1.5 V.
        int lo = 255, hi = 0;
        for (int ms = 0; ms <= 2000; ++ms) {
            run.At(ms / 1000.0);
            for (int channel : {1, 2}) {
                lo = std::min(lo, run.device.ReadAnalogInput(channel));
                hi = std::max(hi, run.device.ReadAnalogInput(channel));
            }
        }
        EXPECT_NEAR(lo, 1.5 * kCountsPerVolt, 1.0) << form;
        EXPECT_NEAR(hi, 4.5 * kCountsPerVolt, 1.0) << form;
    }
}

TEST(AnalyticSolutions, TheGeneratorShiftsBByItsPhase) {
    // B a quarter period ahead: B is at its top where A crosses the middle.
    RunOnDevice run("generator", {"f=1", "U=2", "U0=2,5", "phi=90"});
    // At 1 Hz each whole second is a whole number of periods, so A is back at its offset of 2.5 V
    // and B at 2.5 + 2 V.
    for (double t : {1.0, 2.0, 3.0}) {
        run.At(t);
        EXPECT_NEAR(run.device.ReadAnalogInput(1), 2.5 * kCountsPerVolt, 1.0);
        EXPECT_NEAR(run.device.ReadAnalogInput(2), 4.5 * kCountsPerVolt, 1.0);
    }
}

} // namespace
