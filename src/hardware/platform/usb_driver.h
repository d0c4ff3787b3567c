#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kelvara {

using UsbRequestBytes = std::array<uint8_t, 4>;
using UsbReplyBytes = std::array<uint8_t, 8>;

// One opened CompuLAB USB device. Destroying it closes the device.
class UsbHandle {
public:
    virtual ~UsbHandle() = default;
    // One synchronous request: control code and 4 bytes in, 8 bytes out. The reply
    // counts only when the request succeeds.
    virtual bool Request(uint32_t controlCode, const UsbRequestBytes& request, UsbReplyBytes& reply) = 0;
};

// The device path of CompuLAB number N is this prefix and N.
inline constexpr char kUsbDevicePathPrefix[] = "\\\\.\\CompuLABusb_";
inline std::string UsbDevicePathFor(int number) { return kUsbDevicePathPrefix + std::to_string(number); }

// The CompuLAB USB device driver, reached by device path ("\\.\CompuLABusb_N").
class UsbDriver {
public:
    virtual ~UsbDriver() = default;
    // Null when the device cannot be opened.
    virtual std::unique_ptr<UsbHandle> Open(const std::string& devicePath) = 0;
    // Why no device can be opened at all, for the user (Windows-1252), or empty.
    virtual std::string SearchNotice() { return {}; }
};

// The driver of this platform: the Unix-socket stand-in, or the real driver on Windows.
UsbDriver& PlatformUsbDriver();

} // namespace kelvara
