#pragma once
#include <memory>

#include "experiments/experiment.h"
#include "hardware/device.h"

namespace kelvara::experiments {

// The experiment a host runs behind its device, if any: the window's and the command
// line's one way to start, end and look at it.
class DeviceExperiment {
public:
    explicit DeviceExperiment(Device& device) : device(device) {}
    ~DeviceExperiment() { End(); }
    DeviceExperiment(const DeviceExperiment&) = delete;
    DeviceExperiment& operator=(const DeviceExperiment&) = delete;

    // Starts it from rest now, in place of one that runs.
    void Start(const Settings& settings, double countsPerVolt, Experiment::BreachSink sink = {});
    // Back to the plain simulation.
    void End();
    bool Running() const { return experiment != nullptr; }
    const Experiment* Current() const { return experiment.get(); }
    // What a search has left: a box found ends the experiment (true then).
    bool EndIfBoxFound();

private:
    Device& device;
    std::unique_ptr<Experiment> experiment;
};

} // namespace kelvara::experiments
