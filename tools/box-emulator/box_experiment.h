#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "common/clock.h"
#include "experiments/experiment.h"
#include "tools/box-emulator/serial_box.h"
#include "tools/box-emulator/serial_emulator.h"

namespace kelvara::box {

// The model of --versuch behind an emulated box: what the program sends drives it, and
// it sets the inputs the box answers with. Breaches go to standard error.
class BoxExperiment final : public BoxOutputsListener {
public:
    // The experiment of the options "versuch" and "param", started now; null with the
    // reason on standard error (exit code 2) when they cannot be taken. countsPerVolt is
    // the box's own.
    static std::unique_ptr<BoxExperiment> FromOptions(const Options& options, double countsPerVolt, bool& refused);

    // The inputs as the model shows them now.
    void Show(BoxInputs& inputs);
    // Runs the model up to now, so breaches show while nobody asks.
    void Advance();

    void Outputs(int value) override;
    void AnalogOutput(int channel, int value) override;
    void ControlPort(int value) override;

private:
    BoxExperiment(const experiments::Settings& settings, double countsPerVolt);
    SteadyClock clock;
    experiments::Experiment experiment;
};

// The lines of --help about --versuch.
void ExperimentUsage(std::FILE* out);

} // namespace kelvara::box
