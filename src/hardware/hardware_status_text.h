#pragma once
#include <cstdint>
#include <string>

#include "hardware/hardware_kind.h"

namespace kelvara {

class Device;

// The texts of the status line, as Windows-1252 bytes. The window and kelvara-cli show
// the same ones, all made by StatusLineText.
enum class StatusLineCase : uint8_t {
    Found,        // what a search found, or the simulation for no kind
    Searching,    // while a search runs
    UsbChosen,    // a device was chosen from the status bar's menu ...
    UsbNotChosen, // ... or could not be taken
    ModelRuns,    // no box, a model of a set-up answers (BoxModel)
};

struct StatusLineFacts {
    StatusLineCase what = StatusLineCase::Found;
    int32_t kind = hkNone;
    int comPort = 0;
    std::string usbNumber; // the device number as text
    std::string modelTitle;
};

std::string StatusLineText(const StatusLineFacts& facts);

// Shorthands for the cases.
std::string HardwareStatusText(int32_t kind, int activeComPort, const std::string& usbNumberText);
// What a search has left in the device; with no box found, its model if it has one.
std::string HardwareStatusText(const Device& device);
// "Versuch: TITLE (ohne Box)".
std::string ModelStatusText(const std::string& title);
std::string SimulationStatusText();

// The status line after a search: the status, and why the search left out USB devices
// when it did ("Hardware: Keine, Simulation – USB-Ordner … gehört nicht Ihnen: nicht benutzt").
std::string SearchStatusLine(const std::string& status, const Device& device);

// Shown while a search runs.
std::string SearchingStatusText();
// While the search tries this place ("COM3", "USB").
std::string SearchingStatusText(const std::string& place);
std::string UsbChosenStatusText(int number);
std::string UsbNotChosenStatusText();

// The entry of the status bar's menu for a USB device.
std::string UsbMenuEntryText(int number);

} // namespace kelvara
