// Fussgaengerampel mit Taster: outputs 0..4 are the cars' red, yellow and green and the
// walkers' red and green; a walker comes every `taster` seconds and holds the button
// (input 0) until the walkers get green.
#include <cmath>

#include "experiments/experiment_kind.h"

namespace kelvara::experiments {

namespace {

constexpr int kCarGreen = 1 << 2;
constexpr int kWalkerGreen = 1 << 4;

class Ampel final : public Model {
public:
    explicit Ampel(const Settings& s) : every(s.Get("taster")), nextWalker(every) {}

    void Step(double t, double, const ModelOutputs& out, Rules&) override {
        if (t + 1e-9 >= nextWalker) {
            waiting = true;
            nextWalker = (std::floor(t / every + 1e-9) + 1) * every;
        }
        if (out.digital & kWalkerGreen) waiting = false;
    }

    void OutputsChanged(double, const ModelOutputs& out, Rules& rules) override {
        rules.Check(0, (out.digital & kCarGreen) && (out.digital & kWalkerGreen),
                    "Autos und Fu\xDFg\xE4nger haben gleichzeitig Gr\xFCn");
    }

    ModelInputs Inputs() const override {
        ModelInputs in;
        in.digital = waiting ? 1 : 0;
        return in;
    }

private:
    double every;
    double nextWalker;
    bool waiting = false;
};

} // namespace

const ExperimentKind& AmpelExperiment() {
    static const ExperimentKind kind{
        "ampel",
        "Fu\xDFg\xE4ngerampel mit Taster",
        "Ausg\xE4nge 0 bis 4: Autos Rot, Gelb, Gr\xFCn, Fu\xDFg\xE4nger Rot, Gr\xFCn. Eingang 0: der Taster; "
        "in festem Abstand kommt ein Fu\xDFg\xE4nger und h\xE4lt ihn gedr\xFC" "ckt, bis er Gr\xFCn hat.",
        {
            {.key = "taster", .label = "Abstand der Fu\xDFg\xE4nger", .unit = "s", .defaultValue = 20, .min = 1,
             .max = 3600},
        },
        [](const Settings& s) -> std::unique_ptr<Model> { return std::make_unique<Ampel>(s); },
        10,
    };
    return kind;
}

} // namespace kelvara::experiments
