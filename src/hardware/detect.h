#pragma once
#include <string>

#include "hardware/hardware_kind.h"

namespace kelvara {

class Device;

// Finds the connected box: USB first, then COM1 to COM4. Returns the kind found.
THardwareKind DetectHardware(Device& device);
std::string UsbDeviceNumberText(const Device& device);

} // namespace kelvara
