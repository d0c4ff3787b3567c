/*
 * Attaches an Experiment to the device as its box model and detaches it again.
 */
#include "experiments/device_experiment.h"

namespace kelvara::experiments {

void DeviceExperiment::Start(const Settings& settings, double countsPerVolt, Experiment::BreachSink sink) {
    // The old experiment must be detached before the assignment below destroys it.
    End();
    experiment = std::make_unique<Experiment>(settings, device.GetClock().NowMs(), countsPerVolt, std::move(sink));
    device.SetBoxModel(experiment.get());
}

void DeviceExperiment::End() {
    // Clears the device's pointer before the object dies, but leaves a model set by someone else
    // alone.
    if (device.GetBoxModel() == experiment.get()) device.SetBoxModel(nullptr);
    experiment.reset();
}

bool DeviceExperiment::EndIfBoxFound() {
    if (!experiment || KindInfo(device.HardwareKind).kind == hkNone) return false;
    End();
    return true;
}

} // namespace kelvara::experiments
