#include "hardware/detect.h"

#include "hardware/device.h"

namespace kelvara {

namespace {

constexpr char kUsbDevicePrefix[] = "\\\\.\\CompuLABusb_";
constexpr int kLastUsbNumber = 254;

// Everything up to and including the first "_".
std::string UsbPathPrefix(const std::string& path) {
    const auto pos = path.find('_');
    return pos == std::string::npos ? path : path.substr(0, pos + 1);
}

// With Ctrl held the user decides about each box found.
bool UserTakesUsbDevice(Device& device, int number) {
    UserPrompt& prompt = device.GetUserPrompt();
    if (!prompt.CtrlHeld()) return true;
    return prompt.AskYesNo("\xDC" "bernehmen?", "CompuLAB-USB#" + std::to_string(number));
}

// The set-up request drops the kind again when it fails; such a box is not taken.
bool TakeUsbDevice(Device& device) {
    device.HardwareKind = hkCompuLabUsb;
    device.UsbSetupRequest();
    return device.HardwareKind == hkCompuLabUsb;
}

} // namespace

THardwareKind DetectHardware(Device& device) {
    if (FindUsbDevice(device) >= 0) {
        device.HardwareKind = hkCompuLabUsb;
        return hkCompuLabUsb;
    }
    return hkNone;
}

int FindUsbDevice(Device& device) {
    const std::string prefix = UsbPathPrefix(device.UsbDevicePath);
    for (int number = 0; number <= kLastUsbNumber && device.HardwareKind == hkNone; ++number) {
        device.UsbDevicePath = prefix + std::to_string(number);
        const auto probe = device.GetUsbDriver().Open(device.UsbDevicePath);
        if (!probe || !UserTakesUsbDevice(device, number)) continue;
        if (TakeUsbDevice(device)) return number;
    }
    return -1;
}

bool SelectUsbDevice(Device& device, int number) {
    device.UsbDevicePath = UsbPathPrefix(device.UsbDevicePath) + std::to_string(number);
    const auto probe = device.GetUsbDriver().Open(device.UsbDevicePath);
    if (!probe || !UserTakesUsbDevice(device, number)) return false;
    return TakeUsbDevice(device);
}

bool UsbDeviceExists(Device& device, int number) {
    return device.GetUsbDriver().Open(kUsbDevicePrefix + std::to_string(number)) != nullptr;
}

std::string UsbDeviceNumberText(const Device& device) {
    const auto pos = device.UsbDevicePath.find('_');
    if (pos == std::string::npos) return {};
    return device.UsbDevicePath.substr(pos + 1, 3);
}

} // namespace kelvara
