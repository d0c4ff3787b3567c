// Every model driven with arbitrary outputs and parameters within their ranges: its
// volts stay finite and within reach of the box's scale (no runaway), and what the
// device reads stays 0..255. The first byte picks the experiment, two bytes per
// parameter its value between the ends of its range, then three bytes per event: how
// far the clock moves (up to half a second, 2 to 10 s, or with 255 twice an hour),
// what is written, and its value.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "doubles/fake_clock.h"
#include "experiments/catalogue.h"
#include "experiments/experiment.h"
#include "hardware/device.h"

namespace {

using namespace kelvara;
using namespace kelvara::experiments;

// Volts no set-up reaches however it is driven: a model past it has run away.
constexpr double kFarVolts = 100.0;

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int Next() { return at < size ? data[at++] : 0; }
    bool Left() const { return at < size; }
};

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckModel(const Model& model) {
    const ModelInputs in = model.Inputs();
    for (double v : in.volts) Check(std::isfinite(v) && std::fabs(v) < kFarVolts);
    Check(in.digital >= 0 && in.digital <= 255);
}

void CheckDevice(Device& device) {
    for (int c = 0; c <= 5; ++c) {
        const int v = device.ReadAnalogInput(c);
        Check(v >= 0 && v <= 255);
    }
    const int d = device.ReadDigitalInputs();
    Check(d >= 0 && d <= 255);
    Check(device.ReadStartButton() >= 0 && device.ReadControlPort() >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Bytes bytes{data, size};
    const auto kinds = Experiments();
    const ExperimentKind& kind = *kinds[static_cast<size_t>(bytes.Next()) % kinds.size()];
    Settings settings(kind);
    for (const auto& p : kind.parameters) {
        const double share = (bytes.Next() << 8 | bytes.Next()) / 65535.0;
        settings.Set(p.key, p.min + share * (p.max - p.min));
    }

    FakeClock clock(static_cast<uint32_t>(bytes.Next()) << 24);
    Device device(clock);
    Experiment experiment(settings, clock.Peek(), bytes.Next() & 1 ? 102.0 : 51.0, [](const std::string& line) {
        Check(line.rfind("Fehler bei ", 0) == 0);
    });
    device.SetBoxModel(&experiment);
    // The bare model beside it, stepped on the same grid with the same outputs.
    const auto model = kind.make(settings);
    struct NoRules final : Rules {
        void Breach(const char*) override {}
    } rules;
    ModelOutputs outputs;
    const double dt = kind.stepMs / 1000.0;
    double t = 0;

    CheckDevice(device);
    // Bounded, so that one input stays quick: a hundred events, one jump of an hour.
    bool jumped = false;
    for (int event = 0; event < 100 && bytes.Left(); ++event) {
        const int wait = bytes.Next(), what = bytes.Next(), value = bytes.Next();
        const bool jump = wait == 255 && what == 255 && !jumped; // costly: kept rare
        jumped = jumped || jump;
        const uint32_t ms = jump          ? 3600u * 1000u
                            : wait >= 250 ? static_cast<uint32_t>(wait - 249) * 2000u
                                          : static_cast<uint32_t>(wait) * 2u;
        clock.Advance(ms);
        for (uint32_t k = 0; k < std::min<uint32_t>(ms, 20000) / kind.stepMs; ++k) {
            t += dt;
            model->Step(t, dt, outputs, rules);
            CheckModel(*model);
        }
        switch (what % 4) {
        case 0:
            device.WriteDigitalOutputs(value);
            outputs.digital = value;
            break;
        case 1:
            device.WriteAnalogOutput(1 + (what >> 2) % 2, value);
            outputs.analog[(what >> 2) % 2] = value;
            break;
        case 2:
            device.WriteControlPort(value & 1);
            outputs.controlPort = value & 1;
            break;
        default:
            break; // only time passes
        }
        model->OutputsChanged(t, outputs, rules);
        CheckModel(*model);
        CheckDevice(device);
    }
    return 0;
}
