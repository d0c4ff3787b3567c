// Fadenpendel mit Lichtschranke: the angle on input A (2,5 V at rest, +-2,5 V for +-90
// degrees), the light barrier at the lowest point on input 0.
#include <cmath>
#include <numbers>

#include "experiments/experiment_kind.h"

namespace kelvara::experiments {

namespace {

constexpr double kGravity = 9.81;      // m/s^2
constexpr double kBobRadius = 0.01;    // m: the bob darkens the barrier this far either side
constexpr double kRestVolts = 2.5;
constexpr double kVoltsPerRadian = 2.5 / (std::numbers::pi / 2);

class Pendel final : public Model {
public:
    explicit Pendel(const Settings& s)
        : omega2(kGravity / s.Get("L")), damping(s.Get("d")), barrier(kBobRadius / s.Get("L")),
          angle(s.Get("phi0") * std::numbers::pi / 180) {}

    // phi'' = -(g/L) sin(phi) - 2 d phi', one classic Runge-Kutta step.
    void Step(double, double dt, const ModelOutputs&, Rules&) override {
        auto accel = [this](double phi, double w) { return -omega2 * std::sin(phi) - 2 * damping * w; };
        const double k1p = speed, k1w = accel(angle, speed);
        const double k2p = speed + dt / 2 * k1w, k2w = accel(angle + dt / 2 * k1p, speed + dt / 2 * k1w);
        const double k3p = speed + dt / 2 * k2w, k3w = accel(angle + dt / 2 * k2p, speed + dt / 2 * k2w);
        const double k4p = speed + dt * k3w, k4w = accel(angle + dt * k3p, speed + dt * k3w);
        angle += dt / 6 * (k1p + 2 * k2p + 2 * k3p + k4p);
        speed += dt / 6 * (k1w + 2 * k2w + 2 * k3w + k4w);
    }

    ModelInputs Inputs() const override {
        ModelInputs in;
        in.volts[0] = kRestVolts + kVoltsPerRadian * angle;
        in.digital = std::fabs(angle) <= barrier ? 1 : 0;
        return in;
    }

private:
    double omega2, damping, barrier;
    double angle; // released from the start angle, at rest
    double speed = 0;
};

} // namespace

const ExperimentKind& PendelExperiment() {
    static const ExperimentKind kind{
        "pendel",
        "Fadenpendel mit Lichtschranke",
        "A-Eingang: Auslenkung (2,5 V in Ruhe, \xB1" "2,5 V f\xFCr \xB1" "90\xB0). Eingang 0: die Lichtschranke "
        "am tiefsten Punkt, 1 solange der K\xF6rper sie verdunkelt.",
        {
            {.key = "L", .label = "Fadenl\xE4nge", .unit = "m", .defaultValue = 1, .min = 0.1, .max = 10},
            {.key = "phi0", .label = "Startwinkel", .unit = "\xB0", .defaultValue = 10, .min = -80, .max = 80},
            {.key = "d", .label = "D\xE4mpfung", .unit = "1/s", .defaultValue = 0.01, .min = 0, .max = 5},
        },
        [](const Settings& s) -> std::unique_ptr<Model> { return std::make_unique<Pendel>(s); },
        1,
    };
    return kind;
}

} // namespace kelvara::experiments
