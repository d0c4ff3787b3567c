#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "experiments/experiment_kind.h"

namespace kelvara::experiments {

// Every experiment, in the order the lists show them.
std::span<const ExperimentKind* const> Experiments();

// The experiment of a name (in any case), or null.
const ExperimentKind* FindExperiment(std::string_view name);

// The experiment NAME with the assignments KEY=VALUE, each as ParseValue takes it: its
// settings (which know their kind). An unknown experiment or parameter, or a value that
// does not read or is out of range, refuses the whole choice with one German line
// (Windows-1252) naming it and what is allowed. A key given twice counts the last time.
Result<Settings> ChooseExperiment(std::string_view name, const std::vector<std::string>& assignments);

// The list of experiments with their parameters, units, defaults and ranges, as lines of
// at most 79 characters: per experiment its name and title, its description, and two
// lines per parameter.
std::vector<std::string> ExperimentListing();

} // namespace kelvara::experiments
