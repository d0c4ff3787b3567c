#pragma once
#include <string>

namespace kelvara {
class Device;
struct VoltageScale;
}

namespace kelvara::cli {

// A whole decimal number within [min, max]; false for anything else.
bool ParseInt(const std::string& text, int min, int max, int& out);

// Without --simulation the box is searched for as at the window's start; a Zelle box
// changes the voltage scale. The status line the window would show goes to standard error.
void FindBox(Device& device, VoltageScale& scale, bool simulation);

// The fallback of a recorder whose reading fails: simulation from now on.
void NoHardClick(Device& device);

// One line of a text copy, written and flushed at once.
void WriteLine(const std::string& line);

} // namespace kelvara::cli
