/*
 * Runs a model in fixed steps behind the box interface. Reads and output changes first bring the
 * model up to the given clock reading; a read then converts the model's inputs, while a change
 * stores the new output and lets the model check its rules. Breaches come back through Reporter,
 * which stamps them with the time, records them and passes them to the sink.
 */
#include "experiments/experiment.h"

#include <algorithm>
#include <cmath>

#include "common/number_format.h"

namespace kelvara::experiments {

namespace {

// A clock that jumps further than this (a machine waking up) does not make the model
// catch up the whole gap: it resumes as if paused, and no read stalls for long.
constexpr uint64_t kLongestCatchUpMs = 10 * 60 * 1000;

} // namespace

std::string BreachLine(double seconds, const std::string& text) {
    return "Fehler bei " + FormatFixed(seconds, 2, NumberFormat{','}) + " s: " + text;
}

class Experiment::Reporter final : public Rules {
public:
    explicit Reporter(Experiment& e) : experiment(e) {}
    // Breach gets no time of its own, so this must be set before each call into the model.
    double seconds = 0;

protected:
    void Breach(const char* text) override {
        const std::string line = BreachLine(seconds, text);
        experiment.breaches.push_back(line);
        if (experiment.sink) experiment.sink(line);
    }

private:
    Experiment& experiment;
};

Experiment::Experiment(const Settings& s, uint32_t startMs, double cpv, BreachSink breachSink)
    : settings(s), model(s.Kind().make(s)), rules(std::make_unique<Reporter>(*this)), countsPerVolt(cpv),
      sink(std::move(breachSink)), lastMs(startMs) {}

// Defined here because the unique_ptr needs the complete Reporter, which the header only declares.
Experiment::~Experiment() = default;

std::string Experiment::Title() const { return Kind().title; }

void Experiment::AdvanceTo(uint32_t nowMs) {
    // Unsigned subtraction: from 4294967290 to 10 gives 16. Readings must therefore not run
    // backwards, as a small step back would look like a huge leap.
    const uint32_t delta = nowMs - lastMs; // across the clock's wrap
    lastMs = nowMs;
    // Caps a single jump: after 15 minutes asleep only 10 count.
    elapsedMs += std::min<uint64_t>(delta, kLongestCatchUpMs);
    if (elapsedMs - modelMs > kLongestCatchUpMs) modelMs = elapsedMs - kLongestCatchUpMs;
    // At least 1, since a step of 0 would never end the loop below.
    const uint64_t step = std::max<uint32_t>(1, Kind().stepMs);
    const double dt = static_cast<double>(step) / 1000.0;
    // Only whole steps run; the rest waits for a later call. With a step of 10 and 27 ms elapsed
    // the model stops at 20.
    while (modelMs + step <= elapsedMs) {
        modelMs += step;
        rules->seconds = static_cast<double>(modelMs) / 1000.0;
        model->Step(rules->seconds, dt, outputs, *rules);
    }
}

int Experiment::Counts(double volts) const {
    // NaN and minus infinity give 0, plus infinity 255; casting NaN to int would be undefined.
    // Finite volts are rounded and clamped: 2.5 V at 51 counts per volt is 127.5 and becomes 128.
    if (!std::isfinite(volts)) return volts > 0 ? 255 : 0;
    return static_cast<int>(std::clamp(std::round(volts * countsPerVolt), 0.0, 255.0));
}

int Experiment::AnalogInput(int channel, uint32_t nowMs) {
    AdvanceTo(nowMs);
    if (channel < 1 || channel > 4) return 0;
    return Counts(model->Inputs().volts[channel - 1]);
}

int Experiment::DigitalInputs(uint32_t nowMs) {
    AdvanceTo(nowMs);
    return model->Inputs().digital & 0xFF;
}

int Experiment::StartButton(uint32_t nowMs) {
    AdvanceTo(nowMs);
    return model->Inputs().startButton ? 1 : 0;
}

int Experiment::ControlPortIn(uint32_t nowMs) {
    AdvanceTo(nowMs);
    return model->Inputs().controlPort ? 1 : 0;
}

void Experiment::ChangeOutputs() {
    // Takes the clock's time, not the model's, so a breach caused by the change carries its own
    // moment even between two steps.
    rules->seconds = static_cast<double>(elapsedMs) / 1000.0;
    model->OutputsChanged(rules->seconds, outputs, *rules);
}

void Experiment::DigitalOutputs(int value, uint32_t nowMs) {
    // Must come before the new value is stored, so that the steps up to now still run with the old
    // outputs.
    AdvanceTo(nowMs);
    outputs.digital = value & 0xFF;
    ChangeOutputs();
}

void Experiment::AnalogOutput(int channel, int value, uint32_t nowMs) {
    // Another channel is ignored entirely and does not even advance the model, unlike a read of an
    // invalid analog input.
    if (channel != 1 && channel != 2) return;
    AdvanceTo(nowMs);
    outputs.analog[channel - 1] = value & 0xFF;
    ChangeOutputs();
}

void Experiment::ControlPortOut(int value, uint32_t nowMs) {
    AdvanceTo(nowMs);
    outputs.controlPort = value;
    ChangeOutputs();
}

} // namespace kelvara::experiments
