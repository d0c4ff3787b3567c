#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "experiments/model.h"
#include "experiments/parameter.h"

namespace kelvara::experiments {

struct ExperimentKind;

// The values of an experiment's parameters, each within its range.
class Settings {
public:
    // Every parameter at its default.
    explicit Settings(const ExperimentKind& kind);
    // The value of a parameter of the kind; a key it does not have is a fault of the
    // caller and gives 0.
    double Get(std::string_view key) const;
    // Sets a value, kept within the parameter's range; false for an unknown key.
    bool Set(std::string_view key, double value);
    const ExperimentKind& Kind() const { return *kind; }

private:
    const ExperimentKind* kind;
    std::vector<double> values; // in the order of the kind's parameters
};

// Everything one experiment is. Each lives in a file of its own under models/ and is
// registered by one line in catalogue.cpp.
struct ExperimentKind {
    const char* name;        // what --versuch takes: "rc"
    const char* title;       // its German title, Windows-1252
    const char* description; // a sentence or two: what is wired to which input and output
    std::vector<Parameter> parameters;
    std::unique_ptr<Model> (*make)(const Settings& settings);
    uint32_t stepMs = 1; // the model's step on the device clock
};

} // namespace kelvara::experiments
