#pragma once

namespace kelvara::cli {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// The lines of a command's help that tell where the boxes are: on Linux device files and
// the sockets of the USB stand-in, on Windows the system's COM ports and the CompuLAB's
// driver. Both are here on every system, so that each can be checked.
const char* PortsWhere(bool windows);
const char* DetectWhere(bool windows);

} // namespace kelvara::cli
