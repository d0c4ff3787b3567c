#pragma once
#include <cstdint>
#include <string>

namespace kelvara {

class Device;

// The texts of the status line that the search and the USB device choice write, as
// Windows-1252 bytes. The window and kelvara-cli show the same ones.

// What a search found: the kind, with its COM port or USB device number.
std::string HardwareStatusText(int32_t kind, int activeComPort, const std::string& usbNumberText);
// The same for the state a search has left in the device.
std::string HardwareStatusText(const Device& device);

// The status line after a search: the status, and why the search left out USB devices
// when it did ("Hardware: Keine, Simulation – USB-Ordner … gehört nicht Ihnen: nicht benutzt").
std::string SearchStatusLine(const std::string& status, const Device& device);

// Shown while a search runs.
std::string SearchingStatusText();
// After a device was chosen from the status bar's menu, and when it could not be taken.
std::string UsbChosenStatusText(int number);
std::string UsbNotChosenStatusText();
// The entry of the status bar's menu for a USB device.
std::string UsbMenuEntryText(int number);

} // namespace kelvara
