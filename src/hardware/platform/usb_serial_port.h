#pragma once
#include <cstdint>
#include <string>

namespace kelvara {

// A serial port on USB: a board with its own USB chip (ttyACM, an Arduino Uno or Mega) or
// a USB-serial adapter (ttyUSB, an Arduino Nano or a box on an adapter), named so itself
// or through a link such as /dev/serial/by-id/....
bool IsUsbSerialDevice(const std::string& devicePath);

// The USB maker and product of the port's device, from sysfs ("Arduino (www.arduino.cc)
// Arduino Uno"); empty when the port is not on USB or the device tells neither.
std::string UsbSerialDescription(const std::string& devicePath, const std::string& sysClassTty = "/sys/class/tty");

// An Arduino resets when DTR rises as its port opens, and its bootloader takes this long
// before the firmware listens (the Uno's about 1 s, older Nano and Mega bootloaders up
// to 2 s).
constexpr uint32_t kUsbBoardBootMs = 2000;

// Called on a USB serial port just opened. While the line hangs up on close (HUPCL, a
// fresh device's setting), this open has reset the board: the setting is cleared, so
// that later opens no longer reset it, and the board is given its boot time. Once
// cleared, opens go on at once. False when the port's settings cannot be read.
bool AwaitBoardAfterOpen(int fd, uint32_t bootMs = kUsbBoardBootMs);

} // namespace kelvara
