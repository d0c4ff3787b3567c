#pragma once
#include <optional>

namespace kelvara::gui {

// Answers --help and --version on standard output before anything needs a display.
// Returns the exit code when the program should end there, nothing when the window is
// to start; every other argument (a program file, Qt's own options) is left to it.
std::optional<int> HandleInfoOptions(int argc, char** argv);

} // namespace kelvara::gui
