#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "experiments/experiment_kind.h"
#include "hardware/box_model.h"

namespace kelvara::experiments {

// A chosen experiment running behind the device: it advances its model on the device
// clock in the model's fixed steps, so what it shows depends only on when the outputs
// changed, never on how often it is read, and turns the model's volts into counts as
// the box would. Breaches of the model's rules go to the sink as whole lines.
class Experiment final : public BoxModel {
public:
    // A breach as the user reads it: "Fehler bei 12,34 s: ..." (Windows-1252).
    using BreachSink = std::function<void(const std::string& line)>;

    // Starts from rest at the clock reading startMs; countsPerVolt is the box's (51, or
    // 102 for a Zelle).
    Experiment(const Settings& settings, uint32_t startMs, double countsPerVolt = 51.0, BreachSink sink = {});
    ~Experiment() override;

    int AnalogInput(int channel, uint32_t nowMs) override;
    int DigitalInputs(uint32_t nowMs) override;
    int StartButton(uint32_t nowMs) override;
    int ControlPortIn(uint32_t nowMs) override;
    void DigitalOutputs(int value, uint32_t nowMs) override;
    void AnalogOutput(int channel, int value, uint32_t nowMs) override;
    void ControlPortOut(int value, uint32_t nowMs) override;
    std::string Title() const override;

    // Runs the model up to the clock reading, for hosts that want breaches in time
    // without reading (the emulator between requests).
    void AdvanceTo(uint32_t nowMs);

    const ExperimentKind& Kind() const { return settings.Kind(); }
    const Settings& GetSettings() const { return settings; }
    // Every breach reported so far.
    const std::vector<std::string>& Breaches() const { return breaches; }
    // The model's time since the start, in milliseconds.
    uint64_t ModelMs() const { return modelMs; }

private:
    class Reporter;
    void ChangeOutputs();
    int Counts(double volts) const;

    Settings settings;
    std::unique_ptr<Model> model;
    std::unique_ptr<Reporter> rules;
    double countsPerVolt;
    BreachSink sink;
    std::vector<std::string> breaches;
    ModelOutputs outputs;
    uint32_t lastMs;
    uint64_t elapsedMs = 0; // the clock's time since the start
    uint64_t modelMs = 0;   // the model's, on its step grid, at most elapsedMs
};

// "Fehler bei 12,34 s: TEXT".
std::string BreachLine(double seconds, const std::string& text);

} // namespace kelvara::experiments
