#pragma once
#include <string>

namespace kelvara {
class Device;
struct VoltageScale;
}

namespace kelvara::cli {

// The most sweeps a recording command is asked for (0 is "until Ctrl+C").
inline constexpr int kMaxSweeps = 1 << 30;

// A whole decimal number within [min, max]; false for anything else.
bool ParseInt(const std::string& text, int min, int max, int& out);

// A finite decimal number within [min, max] (C locale); false for anything else,
// infinities and NaN included.
bool ParseNumber(const std::string& text, double min, double max, double& out);

// Writes "COMMAND: OPTION VALUE: erlaubt sind MIN bis MAX" to standard error and
// gives the exit code of a wrong call.
int RefuseNumber(const char* command, const std::string& option, const char* value, long long min, long long max);

// Without --simulation the box is searched for as at the window's start; a Zelle box
// changes the voltage scale. The status line the window would show goes to standard error.
void FindBox(Device& device, VoltageScale& scale, bool simulation);

// The fallback of a recorder whose reading fails: simulation from now on.
void NoHardClick(Device& device);

// One line of a text copy, written and flushed at once.
void WriteLine(const std::string& line);

} // namespace kelvara::cli
