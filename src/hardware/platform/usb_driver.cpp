/*
 * Picks the USB driver at build time and hands out one shared instance, created on first use.
 */
#include "hardware/platform/usb_driver.h"

#ifdef _WIN32
#include "hardware/platform/usb_win32_driver.h"
#else
#include "hardware/platform/usb_socket_driver.h"
#endif

namespace kelvara {

UsbDriver& PlatformUsbDriver() {
#ifdef _WIN32
    static UsbWin32Driver driver;
#else
    static UsbSocketDriver driver;
#endif
    return driver;
}

} // namespace kelvara
