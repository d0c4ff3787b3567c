// Aufzug mit drei Etagen: output 0 drives the motor up, output 1 down, output 2 opens the
// door; inputs 0..2 are the floor switches, inputs 4..6 the call buttons, pressed on a
// schedule and lit until the cab stands at that floor with the door open.
#include <algorithm>
#include <cmath>

#include "experiments/experiment_kind.h"
#include "experiments/seeded_noise.h"

namespace kelvara::experiments {

namespace {

constexpr int kUp = 1, kDown = 2, kDoor = 4;
constexpr int kFloors = 3;
constexpr double kSwitchReach = 0.05; // of a floor: where a floor switch is closed
constexpr double kBuffer = 0.25;      // how far past the end floors the cab can go
constexpr double kRounding = 1e-9;    // a cab exactly at a switch's edge is still on it

enum Rule { kBothWays, kPastTop, kPastBottom, kDoorOpen };

class Aufzug final : public Model {
public:
    explicit Aufzug(const Settings& s)
        : perFloor(s.Get("fahrzeit")), every(s.Get("ruf")), nextCall(every),
          chance(static_cast<uint64_t>(s.Get("seed"))) {}

    void Step(double t, double dt, const ModelOutputs& out, Rules& rules) override {
        CheckOutputs(out, rules);
        const bool up = out.digital & kUp, down = out.digital & kDown;
        if (up != down) position += (up ? dt : -dt) / perFloor;
        position = std::clamp(position, -kBuffer, kFloors - 1 + kBuffer);
        rules.Check(kPastTop, position > kFloors - 1 + kSwitchReach + kRounding,
                    "Aufzug f\xE4hrt \xFC" "ber das oberste Stockwerk hinaus");
        rules.Check(kPastBottom, position < -kSwitchReach - kRounding, "Aufzug f\xE4hrt unter das unterste Stockwerk hinaus");
        if (t + 1e-9 >= nextCall) {
            calls |= 1 << chance.Below(kFloors);
            nextCall = (std::floor(t / every + 1e-9) + 1) * every;
        }
        if (out.digital & kDoor)
            for (int floor = 0; floor < kFloors; ++floor)
                if (AtFloor(floor)) calls &= ~(1 << floor);
    }

    void OutputsChanged(double, const ModelOutputs& out, Rules& rules) override { CheckOutputs(out, rules); }

    ModelInputs Inputs() const override {
        ModelInputs in;
        for (int floor = 0; floor < kFloors; ++floor)
            if (AtFloor(floor)) in.digital |= 1 << floor;
        in.digital |= calls << 4;
        return in;
    }

private:
    bool AtFloor(int floor) const { return std::fabs(position - floor) <= kSwitchReach + kRounding; }

    static void CheckOutputs(const ModelOutputs& out, Rules& rules) {
        const bool up = out.digital & kUp, down = out.digital & kDown;
        rules.Check(kBothWays, up && down, "Motor l\xE4uft gleichzeitig auf und ab");
        rules.Check(kDoorOpen, (up || down) && (out.digital & kDoor), "Aufzug f\xE4hrt mit offener T\xFCr");
    }

    double perFloor, every, nextCall;
    SeededNoise chance;
    double position = 0; // on the ground floor
    int calls = 0;       // bit n: a call waits on floor n
};

} // namespace

const ExperimentKind& AufzugExperiment() {
    static const ExperimentKind kind{
        "aufzug",
        "Aufzug mit drei Etagen",
        "Ausgang 0: Motor aufw\xE4rts, Ausgang 1: abw\xE4rts, Ausgang 2: T\xFCr auf. Eingang 0 bis 2: "
        "Etagenschalter, Eingang 4 bis 6: Rufkn\xF6pfe, die in festem Abstand jemand dr\xFC" "ckt.",
        {
            {.key = "fahrzeit", .label = "Fahrzeit je Etage", .unit = "s", .defaultValue = 4, .min = 0.5,
             .max = 60},
            {.key = "ruf", .label = "Abstand der Rufe", .unit = "s", .defaultValue = 15, .min = 1, .max = 3600},
            {.key = "seed", .label = "Startwert der Rufe", .unit = "", .defaultValue = 1, .min = 0,
             .max = 2147483647, .integer = true},
        },
        [](const Settings& s) -> std::unique_ptr<Model> { return std::make_unique<Aufzug>(s); },
        10,
    };
    return kind;
}

} // namespace kelvara::experiments
