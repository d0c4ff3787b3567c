// Heizung mit Thermometer: a body heated by output 0 and cooled more by the fan on output 1,
// a first-order lag behind a dead time; input A shows 0..100 degrees as 0..5 V.
#include <cmath>
#include <vector>

#include "experiments/experiment_kind.h"
#include "experiments/seeded_noise.h"

namespace kelvara::experiments {

namespace {

constexpr double kVoltsPerKelvin = 0.05;
constexpr double kLossWattsPerKelvin = 1.0; // without the fan

class Temperatur final : public Model {
public:
    explicit Temperatur(const Settings& s, double stepSeconds)
        : power(s.Get("P")), tau(s.Get("tau")), ambient(s.Get("Tu")), fanFactor(s.Get("luefter")),
          noiseKelvin(s.Get("rauschen")), noise(static_cast<uint64_t>(s.Get("seed"))),
          // the heater's state of each step of the dead time, oldest first
          delay(static_cast<size_t>(std::lround(s.Get("Tt") / stepSeconds)), 0), temperature(ambient) {}

    // With the heater and fan held over the step the lag is exact:
    // C dT/dt = P h - k_f (T - Tu), C = tau k, k_f = k with the fan off, k * luefter on.
    void Step(double, double dt, const ModelOutputs& out, Rules&) override {
        int heating = out.digital & 1;
        if (!delay.empty()) {
            const int late = delay[head];
            delay[head] = static_cast<uint8_t>(heating);
            head = (head + 1) % delay.size();
            heating = late;
        }
        const double loss = kLossWattsPerKelvin * ((out.digital & 2) ? fanFactor : 1.0);
        const double settled = ambient + (heating ? power / loss : 0.0);
        temperature = settled + (temperature - settled) * std::exp(-dt * loss / kLossWattsPerKelvin / tau);
        shownNoise = noiseKelvin * noise.Symmetric();
    }

    ModelInputs Inputs() const override {
        ModelInputs in;
        in.volts[0] = (temperature + shownNoise) * kVoltsPerKelvin;
        return in;
    }

private:
    double power, tau, ambient, fanFactor, noiseKelvin;
    SeededNoise noise;
    std::vector<uint8_t> delay;
    size_t head = 0;
    double temperature; // starts at the ambient temperature
    double shownNoise = 0;
};

constexpr uint32_t kStepMs = 10;

} // namespace

const ExperimentKind& TemperaturExperiment() {
    static const ExperimentKind kind{
        "temperatur",
        "Heizung mit Thermometer",
        "Ausgang 0 schaltet die Heizung, Ausgang 1 den L\xFC" "fter (mehr W\xE4rmeverlust). "
        "A-Eingang: Temperatur, 0 bis 100 \xB0" "C als 0 bis 5 V (50 mV/K).",
        {
            {.key = "P", .label = "Heizleistung", .unit = "W", .defaultValue = 60, .min = 0, .max = 500},
            {.key = "tau", .label = "Zeitkonstante", .unit = "s", .defaultValue = 120, .min = 1, .max = 36000},
            {.key = "Tt", .label = "Totzeit", .unit = "s", .defaultValue = 5, .min = 0, .max = 600},
            {.key = "Tu", .label = "Umgebungstemperatur", .unit = "\xB0" "C", .defaultValue = 20, .min = -20,
             .max = 50},
            {.key = "luefter", .label = "Verlustfaktor mit L\xFC" "fter", .unit = "", .defaultValue = 3, .min = 1,
             .max = 10},
            {.key = "rauschen", .label = "Messrauschen", .unit = "K", .defaultValue = 0.1, .min = 0, .max = 5},
            {.key = "seed", .label = "Startwert des Rauschens", .unit = "", .defaultValue = 1, .min = 0,
             .max = 2147483647, .integer = true},
        },
        [](const Settings& s) -> std::unique_ptr<Model> { return std::make_unique<Temperatur>(s, kStepMs / 1000.0); },
        kStepMs,
    };
    return kind;
}

} // namespace kelvara::experiments
