#pragma once
#include <cstdint>

namespace kelvara::experiments {

class Rules;

// What the program gives the box: the output byte, the two analog outputs, the control port.
struct ModelOutputs {
    int digital = 0;
    int analog[2] = {0, 0};
    int controlPort = 0;
};

// What the set-up shows at the box's inputs, before the box turns volts into counts.
struct ModelInputs {
    double volts[4] = {0, 0, 0, 0}; // inputs A to D
    int digital = 0;                // the input byte
    bool startButton = false;
    bool controlPort = false;
};

// A physical set-up wired to the box. It starts from rest when made and advances in
// steps of its kind's length; t is the time since the start in seconds.
class Model {
public:
    virtual ~Model() = default;
    // One step of dt seconds ending at t, with the outputs held as given.
    virtual void Step(double t, double dt, const ModelOutputs& out, Rules& rules) = 0;
    // The outputs have just changed, at t; rules on the outputs alone are checked here.
    virtual void OutputsChanged(double t, const ModelOutputs& out, Rules& rules) {
        (void)t, (void)out, (void)rules;
    }
    virtual ModelInputs Inputs() const = 0;
};

// The rules a set-up must not break. A breach is reported once, when it begins; the same
// rule broken again after it was kept is a new breach.
class Rules {
public:
    virtual ~Rules() = default;
    // rule: the model's own number 0..31 for it; text: what is wrong (Windows-1252).
    void Check(int rule, bool broken, const char* text) {
        const uint32_t bit = 1u << (rule & 31);
        if (broken && !(active & bit)) Breach(text);
        active = broken ? active | bit : active & ~bit;
    }

protected:
    virtual void Breach(const char* text) = 0;

private:
    uint32_t active = 0;
};

} // namespace kelvara::experiments
