/*
 * Looks for a connected box, on USB first and then on COM1 to COM4, and stops at the first one
 * taken. A USB number is opened, put to the user if Ctrl is held, and then sent the set-up
 * request. A serial probe opens the port, sends a recognition byte and looks up the reply in the
 * table of kinds. The result travels through device.HardwareKind, which must be hkNone at the
 * start, or the USB search opens nothing.
 */
#include "hardware/detect.h"

#include "hardware/device.h"
#include "hardware/serial_definition.h"

namespace kelvara {

namespace {

constexpr int kLastUsbNumber = 254;
// Each silent socket costs the request time-out; a few are waited for, not 255.
constexpr int kMaxSilentUsbDevices = 3;
// The text is Windows-1252, where DC is "Ü". The literal is split because the hex escape would
// otherwise swallow the "be" that follows.
constexpr char kTakeQuestion[] = "\xDC" "bernehmen?";

// Everything up to and including the first "_".
std::string UsbPathPrefix(const std::string& path) {
    const auto pos = path.find('_');
    return pos == std::string::npos ? path : path.substr(0, pos + 1);
}

// With Ctrl held the user decides about each box found.
bool UserTakes(Device& device, const char* caption, int number) {
    UserPrompt& prompt = device.GetUserPrompt();
    if (!prompt.CtrlHeld()) return true;
    return prompt.AskYesNo(kTakeQuestion, caption + std::to_string(number));
}

bool UserTakesUsbDevice(Device& device, int number) {
    return UserTakes(device, KindInfo(hkCompuLabUsb).caption, number);
}

// The set-up request drops the kind again when it fails; such a box is not taken.
Status TakeUsbDevice(Device& device) {
    device.HardwareKind = hkCompuLabUsb;
    return device.UsbSetupRequest();
}

constexpr int kZeroBytes = 11;
constexpr uint32_t kPauseAfterZerosMs = 10;

bool TakeSerialBox(Device& device, int32_t kind) {
    device.HardwareKind = kind;
    device.WriteDigitalOutputs(0);
    return true;
}

// Takes the first kind whose answer to this step holds the reply; the user may refuse it,
// which ends the step.
bool TakeAnswering(Device& device, ProbeStep step, int reply, int port) {
    for (const BoxKindInfo& row : BoxKinds())
        for (const ProbeAnswer& answer : row.probes) {
            // At 19200 baud, for example, 10 is a SIOS, 20 a C-Control and 200..209 a CompuLAB.
            // Empty answer slots carry the step None, which is never asked for here, so they match
            // no reply.
            if (answer.step != step || reply < answer.lo || reply > answer.hi) continue;
            if (UserTakes(device, answer.caption ? answer.caption : row.caption, port))
                return TakeSerialBox(device, row.kind);
            return false;
        }
    return false;
}

bool RunProbe(Device& device, int port, ProbeStep step) {
    const ProbeStepInfo& probe = ProbeStepOf(step);
    if (!device.TryOpenSerialPort(SerialDefinitionForPort(probe.templateText, port))) return false;
    // The zero bytes end whatever command a box may have half received.
    for (int i = 0; i < kZeroBytes; ++i) device.SendSerialByte(0);
    device.DelayMs(kPauseAfterZerosMs);
    device.SendSerialByte(probe.recognitionByte);
    if (TakeAnswering(device, step, device.ReadSerialByte(), port)) return true;
    // Reached after a refusal by the user as well as after a reply that fits no kind.
    if (probe.followUp == ProbeStep::None) return false;
    // The port is still open from the first question, so the zero bytes and the pause are not
    // repeated. For the RS-Box stage this sends 211, and a reply of 1..255 counts.
    device.SendSerialByte(ProbeStepOf(probe.followUp).recognitionByte);
    return TakeAnswering(device, probe.followUp, device.ReadSerialByte(), port);
}

} // namespace

bool ProbeAt19200Baud(Device& device, int port) { return RunProbe(device, port, ProbeStep::At19200Baud); }
bool ProbeCControl(Device& device, int port) { return RunProbe(device, port, ProbeStep::CControl); }
bool ProbeZelle(Device& device, int port) { return RunProbe(device, port, ProbeStep::Zelle); }
bool ProbeCamface(Device& device, int port) { return RunProbe(device, port, ProbeStep::Camface); }

THardwareKind DetectHardware(Device& device) { return DetectHardware(device, nullptr); }

THardwareKind DetectHardware(Device& device, const SearchProgress& progress) {
    // Without a callback the search runs through; a callback that returns false ends it with
    // hkNone before the named place is tried.
    const auto goOn = [&](const std::string& place) { return !progress || progress(place); };
    if (!goOn("USB")) return hkNone;
    if (FindUsbDevice(device) >= 0) {
        device.HardwareKind = hkCompuLabUsb;
        return hkCompuLabUsb;
    }
    for (int port = 1; port <= 4; ++port)
        for (const ProbeStepInfo& probe : ProbeSteps()) {
            // The RS-Box stage has no template and runs only as a follow-up inside RunProbe.
            if (!probe.templateText) continue;
            if (!goOn("COM" + std::to_string(port))) return hkNone;
            if (RunProbe(device, port, probe.step)) return static_cast<THardwareKind>(device.HardwareKind);
        }
    return hkNone;
}

int FindUsbDevice(Device& device) {
    device.UsbSearchNotice = device.GetUsbDriver().SearchNotice();
    const std::string prefix = UsbPathPrefix(device.UsbDevicePath);
    int silent = 0;
    // A failed set-up has to leave the kind at hkNone again, otherwise the loop would end there
    // and return -1.
    for (int number = 0; number <= kLastUsbNumber && device.HardwareKind == hkNone; ++number) {
        // Overwritten for each number tried, so after a search without success the path still
        // names the last one.
        device.UsbDevicePath = prefix + std::to_string(number);
        const auto probe = device.GetUsbDriver().Open(device.UsbDevicePath);
        if (!probe || !UserTakesUsbDevice(device, number)) continue;
        if (TakeUsbDevice(device)) return number;
        // Counts failed set-ups over the whole search, not in a row. Numbers that do not open and
        // boxes the user refuses are not counted.
        if (++silent == kMaxSilentUsbDevices) {
            device.UsbSearchNotice = std::to_string(silent) + " USB-Ger\xE4te antworten nicht: Suche am USB abgebrochen";
            break;
        }
    }
    return -1;
}

// Takes one given number and, unlike the search, does not look at the kind already set.
Status SelectUsbDevice(Device& device, int number) {
    device.UsbDevicePath = UsbPathPrefix(device.UsbDevicePath) + std::to_string(number);
    const auto probe = device.GetUsbDriver().Open(device.UsbDevicePath);
    if (!probe) return Status::Failed("the USB device does not open");
    if (!UserTakesUsbDevice(device, number)) return Status::Failed("the user passed it over");
    return TakeUsbDevice(device);
}

// Leaves the device's own path and kind as they are.
bool UsbDeviceExists(Device& device, int number) {
    return device.GetUsbDriver().Open(UsbDevicePathFor(number)) != nullptr;
}

std::string UsbDeviceNumberText(const Device& device) {
    const auto pos = device.UsbDevicePath.find('_');
    if (pos == std::string::npos) return {};
    // Three characters hold the highest number searched, 254; a path ending in "_12" gives "12".
    return device.UsbDevicePath.substr(pos + 1, 3);
}

} // namespace kelvara
