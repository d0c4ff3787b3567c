/*
 * Turns what is known about the box into the status line's text. The functions for the separate
 * cases pack their values into a StatusLineFacts, and one switch makes the finished text from it,
 * taking the words for a box kind from its KindInfo row. A search notice or the place being tried
 * is appended afterwards.
 */
#include "hardware/hardware_status_text.h"

#include "hardware/box_kinds.h"
#include "hardware/detect.h"
#include "hardware/device.h"

namespace kelvara {

std::string StatusLineText(const StatusLineFacts& facts) {
    switch (facts.what) {
    case StatusLineCase::Found: {
        const BoxKindInfo& row = KindInfo(facts.kind);
        // A serial kind ends in its port and a full stop, so port 3 appends "3."; the USB number
        // further down gets no stop.
        if (row.serial) return row.statusText + std::to_string(facts.comPort) + ".";
        if (row.kind == hkNone) return row.statusText;
        return row.statusText + facts.usbNumber;
    }
    case StatusLineCase::Searching:
        return "Hardware wird gesucht .....";
    case StatusLineCase::UsbChosen: {
        std::string text = " ";
        text += KindInfo(hkCompuLabUsb).caption;
        // The \xE4 escape ends at the h, which is no hex digit; a letter from a to f there would
        // be taken into it.
        return text + facts.usbNumber + " gew\xE4hlt.";
    }
    case StatusLineCase::UsbNotChosen:
        return " Kein CompuLAB-USB: Simulation";
    case StatusLineCase::ModelRuns:
        return "Versuch: " + facts.modelTitle + " (ohne Box)";
    }
    return {};
}

std::string HardwareStatusText(int32_t kind, int activeComPort, const std::string& usbNumberText) {
    return StatusLineText({StatusLineCase::Found, kind, activeComPort, usbNumberText, {}});
}

std::string HardwareStatusText(const Device& device) {
    // A box that was found wins: the model is named only when the kind's row is the one for no
    // box.
    if (KindInfo(device.HardwareKind).kind == hkNone && device.GetBoxModel())
        return ModelStatusText(device.GetBoxModel()->Title());
    return HardwareStatusText(device.HardwareKind, device.ActiveComPort(), UsbDeviceNumberText(device));
}

std::string ModelStatusText(const std::string& title) {
    StatusLineFacts facts;
    facts.what = StatusLineCase::ModelRuns;
    facts.modelTitle = title;
    return StatusLineText(facts);
}

std::string SimulationStatusText() { return StatusLineText({StatusLineCase::Found, hkNone, 0, {}, {}}); }

std::string SearchStatusLine(const std::string& status, const Device& device) {
    // Byte 0x96 is the en dash in Windows-1252.
    return device.UsbSearchNotice.empty() ? status : status + " \x96 " + device.UsbSearchNotice;
}

std::string SearchingStatusText() { return StatusLineText({StatusLineCase::Searching, hkNone, 0, {}, {}}); }

std::string SearchingStatusText(const std::string& place) { return SearchingStatusText() + " " + place; }

std::string UsbChosenStatusText(int number) {
    return StatusLineText({StatusLineCase::UsbChosen, hkCompuLabUsb, 0, std::to_string(number), {}});
}

std::string UsbNotChosenStatusText() { return StatusLineText({StatusLineCase::UsbNotChosen, hkNone, 0, {}, {}}); }

std::string UsbMenuEntryText(int number) { return "CompuLAB #" + std::to_string(number); }

} // namespace kelvara
