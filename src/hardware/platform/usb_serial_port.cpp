#include "hardware/platform/usb_serial_port.h"

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <chrono>
#include <termios.h>
#include <thread>
#endif

namespace kelvara {

namespace fs = std::filesystem;

namespace {

bool UsbSerialName(const std::string& name) { return name.rfind("ttyACM", 0) == 0 || name.rfind("ttyUSB", 0) == 0; }

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

} // namespace

bool IsUsbSerialDevice(const std::string& devicePath) {
    if (devicePath.empty()) return false;
    if (UsbSerialName(fs::path(devicePath).filename().string())) return true;
    std::error_code ec;
    const fs::path target = fs::canonical(devicePath, ec);
    return !ec && UsbSerialName(target.filename().string());
}

std::string UsbSerialDescription(const std::string& devicePath, const std::string& sysClassTty) {
    std::error_code ec;
    fs::path device = fs::canonical(devicePath, ec);
    const std::string name = ec ? fs::path(devicePath).filename().string() : device.filename().string();
    // The tty's device is the USB interface; maker and product sit on the USB device
    // above it (one level for ACM, two for adapters behind a port of their own).
    fs::path dir = fs::canonical(fs::path(sysClassTty) / name / "device", ec);
    for (int up = 0; !ec && up < 4 && dir.has_relative_path(); ++up, dir = dir.parent_path()) {
        if (!fs::exists(dir / "idVendor", ec)) continue;
        const std::string maker = FirstLine(dir / "manufacturer"), product = FirstLine(dir / "product");
        if (maker.empty() || product.empty()) return maker + product;
        // "Arduino LLC Arduino Uno" rather than a maker named twice.
        return product.rfind(maker, 0) == 0 ? product : maker + " " + product;
    }
    return {};
}

bool AwaitBoardAfterOpen(int fd, uint32_t bootMs) {
#ifdef _WIN32
    (void)fd;
    (void)bootMs;
    return true;
#else
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    if (!(t.c_cflag & HUPCL)) return true;
    t.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    ::tcsetattr(fd, TCSANOW, &t);
    std::this_thread::sleep_for(std::chrono::milliseconds(bootMs));
    // Whatever the bootloader said meanwhile is no reply.
    ::tcflush(fd, TCIOFLUSH);
    return true;
#endif
}

} // namespace kelvara
