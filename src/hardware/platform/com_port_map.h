#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kelvara {

// Where COM1 to COM4 are on this system.
struct ComPortEntry {
    std::string name;       // "COM1" .. "COM4"
    std::string devicePath; // empty when the port has no device
    bool present = false;   // the device path exists
};

// 1..4 for "COM1".."COM4", else 0.
int ComPortNumber(const std::string& portName);

// The serial ports of the system with a device behind them, as device paths in
// name order (/dev/ttyACM0, /dev/ttyS0, /dev/ttyUSB0 ...). UARTs that the kernel lists
// without hardware are left out.
std::vector<std::string> SystemSerialPorts(const std::string& sysClassTty = "/sys/class/tty");

using EnvironmentLookup = std::function<const char*(const char*)>;

// COMn is the variable KELVARA_COMn when it is set (empty: no device), otherwise the
// n-th port of SystemSerialPorts.
std::vector<ComPortEntry> ComPortMap(const EnvironmentLookup& env, const std::string& sysClassTty);
std::vector<ComPortEntry> ComPortMap();

// The device path of COMn (n = 1..4) from the process environment and /sys; empty
// when it has none.
std::string ComPortDevicePath(int number);

} // namespace kelvara
