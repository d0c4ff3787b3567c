#pragma once
#include <functional>
#include <string>

#include "common/result.h"
#include "hardware/hardware_kind.h"

namespace kelvara {

class Device;

// Finds the connected box: USB first, then COM1 to COM4. Returns the kind found.
THardwareKind DetectHardware(Device& device);

// Told the place a search is about to try ("USB", then "COM1" to "COM4", once before each
// probe of a port), so that a host can show how far it got. Returning false ends the
// search there with nothing found: a host that goes away need not wait for every port.
using SearchProgress = std::function<bool(const std::string& place)>;
THardwareKind DetectHardware(Device& device, const SearchProgress& progress);

// Searches the USB device numbers 0..254 while no kind is set and takes the first box
// (with Ctrl held: the first one the user accepts). The number taken, or -1. Gives up
// after a few devices that open but do not answer; UsbSearchNotice then says so, or
// tells why the driver could open none.
int FindUsbDevice(Device& device);
// Takes the USB box with this number; fails when it is absent, refused or not set up.
Status SelectUsbDevice(Device& device, int number);
// Whether "\\.\CompuLABusb_" with this number opens; changes nothing.
bool UsbDeviceExists(Device& device, int number);
// Up to three characters after the first "_" of UsbDevicePath.
std::string UsbDeviceNumberText(const Device& device);

// The serial probes of port 1..4. Each opens the port at its rate, sends eleven zero
// bytes, pauses, sends its recognition byte and compares the one reply; true when a box
// was taken (its kind set, its outputs cleared, its port left open). A failed probe
// leaves its port held for the next open to close.
bool ProbeAt19200Baud(Device& device, int port); // SIOS, C-Control, CompuLAB, then RS-Box
bool ProbeCControl(Device& device, int port);
bool ProbeZelle(Device& device, int port);
bool ProbeCamface(Device& device, int port);

} // namespace kelvara
