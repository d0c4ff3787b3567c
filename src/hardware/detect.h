#pragma once
#include <string>

#include "hardware/hardware_kind.h"

namespace kelvara {

class Device;

// Finds the connected box: USB first, then COM1 to COM4. Returns the kind found.
THardwareKind DetectHardware(Device& device);

// Searches the USB device numbers 0..254 while no kind is set and takes the first box
// (with Ctrl held: the first one the user accepts). The number taken, or -1.
int FindUsbDevice(Device& device);
// Takes the USB box with this number; true when it was taken.
bool SelectUsbDevice(Device& device, int number);
// Whether "\\.\CompuLABusb_" with this number opens; changes nothing.
bool UsbDeviceExists(Device& device, int number);
// Up to three characters after the first "_" of UsbDevicePath.
std::string UsbDeviceNumberText(const Device& device);

} // namespace kelvara
