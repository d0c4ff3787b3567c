#pragma once
#include <QStringList>
#include <optional>

#include "common/result.h"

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

} // namespace kelvara::gui
