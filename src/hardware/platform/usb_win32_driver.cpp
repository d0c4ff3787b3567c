/*
 * Reaches a USB device through the Win32 file calls and passes each request to its driver as one
 * DeviceIoControl. Open hands out an object that owns the Win32 handle, so dropping that object
 * closes the device.
 */
#include "hardware/platform/usb_win32_driver.h"

#include <windows.h>

namespace kelvara {

namespace {

class Win32UsbHandle final : public UsbHandle {
public:
    explicit Win32UsbHandle(HANDLE h) : handle(h) {}
    ~Win32UsbHandle() override { CloseHandle(handle); }
    Win32UsbHandle(const Win32UsbHandle&) = delete;
    Win32UsbHandle& operator=(const Win32UsbHandle&) = delete;

    bool Request(uint32_t controlCode, const UsbRequestBytes& request, UsbReplyBytes& reply) override {
        UsbRequestBytes in = request; // the driver takes a non-const input buffer
        DWORD returned = 0;
        // With no OVERLAPPED the call blocks until the driver has answered, and Windows then
        // requires the address for the byte count.
        return DeviceIoControl(handle, controlCode, in.data(), static_cast<DWORD>(in.size()), reply.data(),
                               static_cast<DWORD>(reply.size()), &returned, nullptr) != 0;
    }

private:
    HANDLE handle;
};

} // namespace

std::unique_ptr<UsbHandle> UsbWin32Driver::Open(const std::string& devicePath) {
    HANDLE h = CreateFileA(devicePath.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // CreateFileA reports failure with INVALID_HANDLE_VALUE, not null.
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32UsbHandle>(h);
}

} // namespace kelvara
