// Funktionsgenerator: a sine, triangle or square on input A and, at n times the frequency
// and shifted by a phase, on input B (on the X-Y recorder: Lissajous figures).
#include <cmath>
#include <numbers>

#include "experiments/experiment_kind.h"

namespace kelvara::experiments {

namespace {

enum Form { kSinus, kDreieck, kRechteck };

// One period of the form at the phase x in [0, 1), between -1 and 1, rising through 0
// at x = 0 as the sine does.
double Wave(int form, double x) {
    switch (form) {
    case kDreieck:
        return x < 0.25 ? 4 * x : x < 0.75 ? 2 - 4 * x : 4 * x - 4;
    case kRechteck:
        return x < 0.5 ? 1 : -1;
    default:
        return std::sin(2 * std::numbers::pi * x);
    }
}

double Fraction(double x) { return x - std::floor(x); }

class Generator final : public Model {
public:
    explicit Generator(const Settings& s)
        : f(s.Get("f")), form(static_cast<int>(s.Get("form"))), amplitude(s.Get("U")), offset(s.Get("U0")),
          phaseB(s.Get("phi") / 360), ratio(s.Get("n")) {}

    // A function of the time alone.
    void Step(double t, double, const ModelOutputs&, Rules&) override { now = t; }

    ModelInputs Inputs() const override {
        ModelInputs in;
        in.volts[0] = offset + amplitude * Wave(form, Fraction(f * now));
        in.volts[1] = offset + amplitude * Wave(form, Fraction(ratio * f * now + phaseB));
        return in;
    }

private:
    double f;
    int form;
    double amplitude, offset, phaseB, ratio;
    double now = 0;
};

} // namespace

const ExperimentKind& GeneratorExperiment() {
    static const ExperimentKind kind{
        "generator",
        "Funktionsgenerator",
        "A-Eingang und B-Eingang: Sinus, Dreieck oder Rechteck; B mit n-facher Frequenz und um phi "
        "verschoben (im XY-Schreiber Lissajous-Figuren).",
        {
            {.key = "f", .label = "Frequenz", .unit = "Hz", .defaultValue = 1, .min = 0.01, .max = 50},
            {.key = "form", .label = "Kurvenform", .unit = "", .defaultValue = kSinus, .min = 0, .max = 2,
             .choices = {"sinus", "dreieck", "rechteck"}},
            {.key = "U", .label = "Amplitude", .unit = "V", .defaultValue = 2, .min = 0, .max = 2.5},
            {.key = "U0", .label = "Offset", .unit = "V", .defaultValue = 2.5, .min = 0, .max = 5},
            {.key = "phi", .label = "Phase von B", .unit = "\xB0", .defaultValue = 90, .min = -360, .max = 360},
            {.key = "n", .label = "Frequenzverh\xE4ltnis B zu A", .unit = "", .defaultValue = 1, .min = 0.1,
             .max = 10},
        },
        [](const Settings& s) -> std::unique_ptr<Model> { return std::make_unique<Generator>(s); },
        1,
    };
    return kind;
}

} // namespace kelvara::experiments
