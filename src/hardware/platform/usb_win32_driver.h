#pragma once
#include "hardware/platform/usb_driver.h"

namespace kelvara {

// The CompuLAB USB device driver itself: CreateFileA, DeviceIoControl, CloseHandle.
class UsbWin32Driver final : public UsbDriver {
public:
    std::unique_ptr<UsbHandle> Open(const std::string& devicePath) override;
};

} // namespace kelvara
