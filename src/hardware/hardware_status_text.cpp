#include "hardware/hardware_status_text.h"

#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/hardware_kind.h"

namespace kelvara {

namespace {

struct SerialStatus {
    int32_t kind;
    const char* text; // followed by the port number and "."
};

constexpr SerialStatus kSerialStatus[] = {
    {hkCompuLabCom, "Hardware: CompuLab an Com"},
    {hkSios, "Hardware: SIOS an Com"},
    {hkZelle, "Hardware: Zelle an Com"},
    {hkRsBox, "Hardware: Vermutlich RS-Box an Com"},
    {hkCamface, "Hardware: Camface an Com"},
    {hkCControl, "Hardware: C-Control an Com"},
};

} // namespace

std::string HardwareStatusText(int32_t kind, int activeComPort, const std::string& usbNumberText) {
    if (kind == hkCompuLabUsb) return "Hardware: CompuLab USB#" + usbNumberText;
    for (const auto& s : kSerialStatus)
        if (s.kind == kind) return s.text + std::to_string(activeComPort) + ".";
    return "Hardware: Keine, Simulation";
}

std::string HardwareStatusText(const Device& device) {
    return HardwareStatusText(device.HardwareKind, device.ActiveComPort(), UsbDeviceNumberText(device));
}

std::string SearchStatusLine(const std::string& status, const Device& device) {
    return device.UsbSearchNotice.empty() ? status : status + " \x96 " + device.UsbSearchNotice;
}

std::string SearchingStatusText() { return "Hardware wird gesucht ....."; }

std::string UsbChosenStatusText(int number) { return " CompuLAB-USB#" + std::to_string(number) + " gew\xE4hlt."; }

std::string UsbNotChosenStatusText() { return " Kein CompuLAB-USB: Simulation"; }

std::string UsbMenuEntryText(int number) { return "CompuLAB #" + std::to_string(number); }

} // namespace kelvara
