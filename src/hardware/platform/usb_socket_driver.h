#pragma once
#include <optional>
#include <string>

#include "hardware/platform/usb_driver.h"

namespace kelvara {

// The folder that holds the stand-in sockets: KELVARA_USB_DIR, else
// $XDG_RUNTIME_DIR/kelvara-usb, else the per-user /tmp/kelvara-usb-<uid>.
std::string UsbSocketFolder();

// Why the folder's sockets are not trusted (Windows-1252 text), or empty: a folder that
// is a symbolic link, no folder, another user's, or one that others may write to
// could hold a socket planted by someone else. A folder that does not exist is no refusal.
std::string UsbFolderRefusal(const std::string& folder);

// The socket file that stands for a device path "\\.\CompuLABusb_N": "CompuLABusb_N" in
// the folder. None when the path has another form, N is not all digits, or the result
// is too long for a socket address.
std::optional<std::string> UsbSocketPath(const std::string& devicePath, const std::string& folder);

// Stand-in for the CompuLAB USB driver on systems without it: each device is a Unix-domain
// stream socket. Open is a connect; a request sends the control code (4 bytes,
// little-endian) and the 4 request bytes and takes the 8 reply bytes; no full reply
// within the time-out fails the request.
class UsbSocketDriver final : public UsbDriver {
public:
    // With no folder given, the folder is looked up again on every open.
    explicit UsbSocketDriver(std::string folder = {}, int timeoutMs = 1000);
    // Nothing opens in a folder UsbFolderRefusal refuses.
    std::unique_ptr<UsbHandle> Open(const std::string& devicePath) override;
    std::string SearchNotice() override;

private:
    std::string fixedFolder;
    int timeoutMs;
};

} // namespace kelvara
