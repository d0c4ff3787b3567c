// RC-Glied: output 0 charges the capacitor from 5 V through R, off discharges it through R.
#include <cmath>

#include "experiments/experiment_kind.h"

namespace kelvara::experiments {

namespace {

constexpr double kSupplyVolts = 5.0;

class Rc final : public Model {
public:
    explicit Rc(const Settings& s) : tau(s.Get("R") * s.Get("C")) {}

    // Exact over any step: U_C approaches its end value with e^(-t/tau).
    void Step(double, double dt, const ModelOutputs& out, Rules&) override {
        charging = out.digital & 1;
        const double target = charging ? kSupplyVolts : 0.0;
        uc = target + (uc - target) * std::exp(-dt / tau);
    }

    ModelInputs Inputs() const override {
        ModelInputs in;
        in.volts[0] = uc;
        in.volts[1] = charging ? kSupplyVolts - uc : uc;
        return in;
    }

private:
    double tau;
    double uc = 0; // the capacitor starts empty
    bool charging = false;
};

} // namespace

const ExperimentKind& RcExperiment() {
    static const ExperimentKind kind{
        "rc",
        "RC-Glied: Kondensator laden und entladen",
        "Ausgang 0 an l\xE4" "dt den Kondensator \xFC" "ber R aus 5 V, aus entl\xE4" "dt er ihn \xFC" "ber R. "
        "A-Eingang: Spannung am Kondensator, B-Eingang: Spannung am Widerstand.",
        {
            {.key = "R", .label = "Widerstand", .unit = "Ohm", .defaultValue = 10e3, .min = 100, .max = 10e6,
             .prefixed = true},
            {.key = "C", .label = "Kapazit\xE4t", .unit = "F", .defaultValue = 100e-6, .min = 1e-9, .max = 1,
             .prefixed = true},
        },
        [](const Settings& s) -> std::unique_ptr<Model> { return std::make_unique<Rc>(s); },
    };
    return kind;
}

} // namespace kelvara::experiments
