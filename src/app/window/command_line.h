#pragma once
#include <QStringList>
#include <optional>

#include "common/result.h"
#include "experiments/experiment_kind.h"

namespace kelvara::gui {

// Answers --help and --version on standard output before anything needs a display.
// Returns the exit code when the program should end there, nothing when the window is
// to start; every other argument (a program file, Qt's own options) is left to it.
std::optional<int> HandleInfoOptions(int argc, char** argv);

// The files named to the window, from the arguments Qt has left after taking its own
// options (-platform, -style ...): an argument beginning with '-' before "--" is an option
// the window does not know, and the reason names it; "-" alone and all after "--" are
// file names.
Result<QStringList> CommandLineFiles(const QStringList& arguments);
// The experiment of --versuch NAME with its --param KEY=VALUE (also --versuch=NAME,
// --param=KEY=VALUE), none, or why not in one German line.
Result<std::optional<experiments::Settings>> ExperimentOfArguments(const QStringList& arguments);
// The arguments without those options: what is left for the program file and Qt.
QStringList WithoutExperimentOptions(const QStringList& arguments);

} // namespace kelvara::gui
