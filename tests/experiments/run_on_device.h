#pragma once
#include <string>
#include <vector>

#include "doubles/fake_clock.h"
#include "experiments/catalogue.h"
#include "experiments/experiment.h"
#include "hardware/device.h"

namespace kelvara::experiments {

// An experiment behind a device on a fake clock, as the window and the command line have it.
struct RunOnDevice {
    explicit RunOnDevice(const std::string& name, const std::vector<std::string>& params = {},
                         double countsPerVolt = 51.0, uint32_t startMs = 0)
        : clock(startMs), device(clock),
          experiment(*ChooseExperiment(name, params), startMs, countsPerVolt,
                     [this](const std::string& line) { breaches.push_back(line); }) {
        device.SetBoxModel(&experiment);
    }
    // The clock moves on to t seconds after the start.
    void At(double seconds) { clock.Set(start + static_cast<uint32_t>(seconds * 1000 + 0.5)); }

    FakeClock clock;
    uint32_t start = clock.Peek();
    Device device;
    std::vector<std::string> breaches;
    Experiment experiment;
};

} // namespace kelvara::experiments
