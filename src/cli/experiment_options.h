#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/option_parser.h"
#include "experiments/device_experiment.h"
#include "experiments/experiment_kind.h"

namespace kelvara::cli {

// What --versuch NAME and --param KEY=VALUE choose: the experiment that answers in place
// of a box. Each value is checked as soon as the experiment is known, so that a refusal
// is one line naming the value and what is allowed.
struct ExperimentOptions {
    std::string name; // empty: none chosen
    std::vector<std::string> params;
    std::optional<experiments::Settings> settings; // once chosen and accepted

    bool Chosen() const { return settings.has_value(); }
    // --versuch and --param, for a command's table.
    std::vector<Option> Options();
    // Once every word is taken: --param needs --versuch.
    Status Check() const;
};

// Their lines of a command's help, the descriptions from the given column on.
void PrintExperimentUsage(std::FILE* out, int column);

// Starts the chosen experiment behind the device from rest, its breaches written to
// standard error as they happen; the status line the window would show goes there too.
void StartExperiment(experiments::DeviceExperiment& host, const ExperimentOptions& options, double countsPerVolt);

} // namespace kelvara::cli
