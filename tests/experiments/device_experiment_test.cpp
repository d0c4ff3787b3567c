// Starting and ending an experiment behind a device, as the window and the command line do.
#include <gtest/gtest.h>

#include "doubles/fake_clock.h"
#include "experiments/catalogue.h"
#include "experiments/device_experiment.h"
#include "hardware/hardware_status_text.h"

using namespace kelvara;
using namespace kelvara::experiments;

namespace {

TEST(DeviceExperiment, StartsFromRestAndEndsBackToThePlainSimulation) {
    // A start other than zero shows whether times are taken from the clock or from the start of
    // the experiment: the message must say 2,50 s, not 9,50 s.
    FakeClock clock(7000);
    Device device(clock);
    DeviceExperiment host(device);
    EXPECT_FALSE(host.Running());
    std::vector<std::string> breaches;
    // The callback writes into breaches by reference, so breaches must live as long as this
    // experiment can report.
    host.Start(*ChooseExperiment("ampel", {}), 51.0, [&](const std::string& l) { breaches.push_back(l); });
    ASSERT_TRUE(host.Running());
    EXPECT_EQ(device.GetBoxModel(), host.Current());
    // ß and ä are single bytes here, DF and E4, not UTF-8.
    EXPECT_EQ(HardwareStatusText(device), "Versuch: Fu\xDFg\xE4ngerampel mit Taster (ohne Box)");
    clock.Advance(2500);
    device.WriteDigitalOutputs(4 + 16);
    EXPECT_EQ(breaches, std::vector<std::string>{"Fehler bei 2,50 s: Autos und Fu\xDFg\xE4nger haben gleichzeitig Gr\xFCn"})
        << "the time counts from the start of the experiment";
    // Starting again without End replaces the running experiment; no callback is given this time.
    host.Start(*ChooseExperiment("rc", {}), 51.0);
    EXPECT_EQ(HardwareStatusText(device), "Versuch: RC-Glied: Kondensator laden und entladen (ohne Box)");
    EXPECT_EQ(device.ReadAnalogInput(1), 0) << "a new experiment starts from rest";
    host.End();
    EXPECT_FALSE(host.Running());
    EXPECT_EQ(device.GetBoxModel(), nullptr);
    EXPECT_EQ(HardwareStatusText(device), SimulationStatusText());
}

TEST(DeviceExperiment, ABoxFoundEndsItAndNoBoxKeepsIt) {
    FakeClock clock;
    Device device(clock);
    DeviceExperiment host(device);
    host.Start(*ChooseExperiment("rc", {}), 51.0);
    EXPECT_FALSE(host.EndIfBoxFound()) << "the search found nothing";
    EXPECT_TRUE(host.Running());
    // Setting the kind by hand plays the part of a search that found a box.
    device.HardwareKind = hkCompuLabUsb;
    EXPECT_TRUE(host.EndIfBoxFound());
    EXPECT_FALSE(host.Running());
    EXPECT_EQ(device.GetBoxModel(), nullptr);
    // The box is still there, but nothing runs any more, so there is nothing to end.
    EXPECT_FALSE(host.EndIfBoxFound());
}

TEST(DeviceExperiment, EndingItLeavesAModelOfSomeoneElseInPlace) {
    FakeClock clock;
    Device device(clock);
    Experiment other(*ChooseExperiment("generator", {}), 0);
    {
        // The inner scope makes the destructor of host run while other is the device's model; it
        // may remove only a model of its own.
        DeviceExperiment host(device);
        device.SetBoxModel(&other);
    }
    EXPECT_EQ(device.GetBoxModel(), &other);
}

} // namespace
