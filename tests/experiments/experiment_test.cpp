// An experiment behind the device: what it shows, on which scale, and that it keeps time.
#include <gtest/gtest.h>

#include <cmath>

#include "experiments/run_on_device.h"
#include "hardware/hardware_status_text.h"

using namespace kelvara;
using namespace kelvara::experiments;

namespace {

// Outputs switched on a fixed schedule, the inputs read every readEveryMs: a trace of
// every input, one entry per 100 ms.
std::vector<int> Trace(const ExperimentKind& kind, uint32_t readEveryMs, uint32_t startMs) {
    RunOnDevice run(kind.name, {}, 51.0, startMs);
    std::vector<int> trace;
    // readEveryMs has to divide 100. A step of 30 would miss most of the instants at which outputs
    // are written and inputs recorded, and the traces could not be compared.
    for (uint32_t ms = 0; ms <= 20000; ms += readEveryMs) {
        // The sum may wrap around in 32 bits. From 0xFFFFF000 that happens after 4096 ms, early in
        // the 20 s.
        run.clock.Set(startMs + ms);
        // A new pattern each second, for example 37 at second 1, and all off at seconds 0, 7 and
        // 14. It is written before the inputs are read, so that instant already sees the new
        // outputs.
        if (ms % 1000 == 0) run.device.WriteDigitalOutputs((ms / 1000) % 7 == 0 ? 0 : static_cast<int>(ms / 1000) * 37);
        if (ms % 100 == 0)
            for (int c = 1; c <= 4; ++c) trace.push_back(run.device.ReadAnalogInput(c));
        if (ms % 100 == 0) trace.push_back(run.device.ReadDigitalInputs());
    }
    return trace;
}

TEST(Experiment, WhatItShowsDependsOnTheOutputsNotOnHowOftenItIsRead) {
    // The kinds run with their default parameters, and full equality also demands that any noise
    // repeats from run to run.
    for (const ExperimentKind* kind : Experiments()) {
        const auto often = Trace(*kind, 1, 0);
        EXPECT_EQ(often, Trace(*kind, 20, 0)) << kind->name;
        EXPECT_EQ(often, Trace(*kind, 50, 0)) << kind->name;
        EXPECT_EQ(often, Trace(*kind, 20, 0xFFFFF000u)) << kind->name << " across the clock's wrap";
    }
}

TEST(Experiment, TheDeviceAsksItInPlaceOfTheSimulationAndNeverLosesIt) {
    RunOnDevice run("rc");
    run.device.WriteDigitalOutputs(1);
    run.At(1);
    // The plain simulation would also give some reading here; the two must differ at this moment
    // to show that the model answers.
    EXPECT_NE(run.device.ReadAnalogInput(1), Device::SimulatedAnalogInput(1, run.clock.Peek()));
    EXPECT_EQ(run.device.GetDigitalOutputs(), 1);
    // The channels run from 1 to 4; numbers on either side of that read 0.
    EXPECT_EQ(run.device.ReadAnalogInput(5), 0);
    EXPECT_EQ(run.device.ReadAnalogInput(0), 0);
    EXPECT_EQ(run.device.ReadDigitalInputs(), 0) << "nothing is wired to the digital inputs";
    EXPECT_EQ(run.device.ReadStartButton(), 0) << "the start button is its own, not bit 7 of input A";
    EXPECT_EQ(HardwareStatusText(run.device), "Versuch: RC-Glied: Kondensator laden und entladen (ohne Box)");
    run.device.CloseHardware();
    EXPECT_EQ(run.device.GetBoxModel(), &run.experiment) << "dropping a box keeps the experiment";
    // Taking the model away hands the inputs back to the simulation, which the last check compares
    // at the same clock reading.
    run.device.SetBoxModel(nullptr);
    EXPECT_EQ(HardwareStatusText(run.device), SimulationStatusText());
    EXPECT_EQ(run.device.ReadAnalogInput(1), Device::SimulatedAnalogInput(1, run.clock.Peek()));
}

TEST(Experiment, ItQuantisesOnTheScaleOfTheBoxItPlays) {
    RunOnDevice five("rc"), zelle("rc", {}, 102.0);
    for (auto* run : {&five, &zelle}) {
        run->device.WriteDigitalOutputs(1);
        run->At(0.2);
    }
    // Relies on the default parts of rc giving a time constant of 1 s. That makes 0.906 V, which
    // is 46 counts at 51 per volt and 92 at 102.
    const double volts = 5 * (1 - std::exp(-0.2));
    EXPECT_EQ(five.device.ReadAnalogInput(1), std::lround(volts * 51));
    EXPECT_EQ(zelle.device.ReadAnalogInput(1), std::lround(volts * 102));
    // After 5 s the capacitor has about 4.97 V, which would be 507 counts, so the reading has to
    // stop at 255.
    zelle.At(5);
    EXPECT_EQ(zelle.device.ReadAnalogInput(1), 255) << "past the Zelle's 2,5 V";
}

TEST(Experiment, ItStartsFromRestWhenChosen) {
    RunOnDevice first("rc", {}, 51.0, 5000);
    first.device.WriteDigitalOutputs(1);
    first.clock.Set(6000);
    const int charged = first.device.ReadAnalogInput(1);
    // Chosen again later, on the same clock: empty again, and one second later the same.
    Experiment again(*ChooseExperiment("rc", {}), first.clock.Peek());
    // The new model begins at clock time 6000 with an empty capacitor, so the reading at 7000 must
    // match the one the first model gave a second after its start at 5000.
    first.device.SetBoxModel(&again);
    EXPECT_EQ(first.device.ReadAnalogInput(1), 0);
    first.device.WriteDigitalOutputs(1);
    first.clock.Advance(1000);
    EXPECT_EQ(first.device.ReadAnalogInput(1), charged);
}

TEST(Experiment, AClockThatJumpsFarResumesTheModelAsIfPaused) {
    RunOnDevice run("generator");
    run.At(1);
    // The value is not needed; the reading is there to bring the model up to the clock before
    // ModelMs is checked.
    run.device.ReadAnalogInput(1);
    EXPECT_EQ(run.experiment.ModelMs(), 1000u);
    run.At(1 + 5 * 3600);
    run.device.ReadAnalogInput(1);
    EXPECT_EQ(run.experiment.ModelMs(), 1000u + 10 * 60 * 1000) << "ten minutes caught up, not five hours";
    // One more second on the clock adds one second to the model, so the skipped hours are dropped
    // for good and not made up later.
    run.At(2 + 5 * 3600);
    run.device.ReadAnalogInput(1);
    EXPECT_EQ(run.experiment.ModelMs(), 2000u + 10 * 60 * 1000);
}

TEST(Experiment, TheNoiseFollowsItsSeed) {
    auto readings = [](const char* seed) {
        // The heater is never switched on, so the readings stay around the ambient temperature and
        // differ only through the noise.
        RunOnDevice run("temperatur", {"rauschen=2", std::string("seed=") + seed});
        std::vector<int> seen;
        for (int k = 1; k <= 50; ++k) {
            run.At(k * 0.1);
            seen.push_back(run.device.ReadAnalogInput(1));
        }
        return seen;
    };
    EXPECT_EQ(readings("11"), readings("11"));
    EXPECT_NE(readings("11"), readings("12"));
    const auto quiet = readings("11");
    // 2 K * 0.05 V * 51 is 5.1 counts. A spread above 1 rules out readings that merely flip
    // between two neighbouring counts through rounding.
    EXPECT_GT(*std::max_element(quiet.begin(), quiet.end()) - *std::min_element(quiet.begin(), quiet.end()), 1)
        << "2 K of noise is about 5 counts either side";
}

} // namespace
