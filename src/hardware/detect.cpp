#include "hardware/detect.h"

#include "hardware/device.h"

namespace kelvara {

THardwareKind DetectHardware(Device& device) {
    return static_cast<THardwareKind>(device.HardwareKind);
}

std::string UsbDeviceNumberText(const Device& device) {
    const auto pos = device.UsbDevicePath.find('_');
    if (pos == std::string::npos) return {};
    return device.UsbDevicePath.substr(pos + 1, 3);
}

} // namespace kelvara
