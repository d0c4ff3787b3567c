#include "hardware/detect.h"

#include "hardware/device.h"
#include "hardware/serial_definition.h"

namespace kelvara {

namespace {

constexpr char kUsbDevicePrefix[] = "\\\\.\\CompuLABusb_";
constexpr int kLastUsbNumber = 254;
// Each silent socket costs the request time-out; a few are waited for, not 255.
constexpr int kMaxSilentUsbDevices = 3;
constexpr char kTakeQuestion[] = "\xDC" "bernehmen?";

// Everything up to and including the first "_".
std::string UsbPathPrefix(const std::string& path) {
    const auto pos = path.find('_');
    return pos == std::string::npos ? path : path.substr(0, pos + 1);
}

// With Ctrl held the user decides about each box found.
bool UserTakesUsbDevice(Device& device, int number) {
    UserPrompt& prompt = device.GetUserPrompt();
    if (!prompt.CtrlHeld()) return true;
    return prompt.AskYesNo(kTakeQuestion, "CompuLAB-USB#" + std::to_string(number));
}

// The set-up request drops the kind again when it fails; such a box is not taken.
bool TakeUsbDevice(Device& device) {
    device.HardwareKind = hkCompuLabUsb;
    device.UsbSetupRequest();
    return device.HardwareKind == hkCompuLabUsb;
}

// A reply in lo..hi is taken as a box of this kind.
struct ProbeMatch {
    int lo, hi;
    THardwareKind kind;
    const char* caption; // followed by the port number
};

struct SerialProbe {
    const char* templateText;
    int recognitionByte;
    const ProbeMatch* matches;
    int matchCount;
    bool rsBoxStage; // a reply that is not taken asks for an RS-Box next
};

constexpr ProbeMatch kAt19200Matches[] = {
    {10, 10, hkSios, "SIOS an COM"},
    {20, 20, hkCControl, "CControl an COM"},
    {200, 209, hkCompuLabCom, "CompuLAB an COM"},
};
constexpr ProbeMatch kCControlMatches[] = {{20, 20, hkCControl, "CCONTROL an COM"}};
constexpr ProbeMatch kZelleMatches[] = {{1, 1, hkZelle, "Zelle an COM"}};
constexpr ProbeMatch kCamfaceMatches[] = {{33, 33, hkCamface, "CAMFACE an COM"}};
constexpr ProbeMatch kRsBoxMatch = {1, 255, hkRsBox, "RSBOX an COM"};

constexpr SerialProbe kAt19200Probe = {kSerialTemplate19200, 1, kAt19200Matches, 3, true};
constexpr SerialProbe kCControlProbe = {kSerialTemplate9600, 1, kCControlMatches, 1, false};
constexpr SerialProbe kZelleProbe = {kSerialTemplate9600, 13, kZelleMatches, 1, false};
constexpr SerialProbe kCamfaceProbe = {kSerialTemplate19200, 13, kCamfaceMatches, 1, false};

constexpr int kZeroBytes = 11;
constexpr uint32_t kPauseAfterZerosMs = 10;
constexpr int kRsBoxByte = 211;

bool UserTakesSerialBox(Device& device, const char* caption, int port) {
    UserPrompt& prompt = device.GetUserPrompt();
    if (!prompt.CtrlHeld()) return true;
    return prompt.AskYesNo(kTakeQuestion, caption + std::to_string(port));
}

bool TakeSerialBox(Device& device, THardwareKind kind) {
    device.HardwareKind = kind;
    device.WriteDigitalOutputs(0);
    return true;
}

bool RunProbe(Device& device, int port, const SerialProbe& probe) {
    if (device.OpenSerialPort(SerialDefinitionForPort(probe.templateText, port)) == 0) return false;
    // The zero bytes end whatever command a box may have half received.
    for (int i = 0; i < kZeroBytes; ++i) device.SendSerialByte(0);
    device.DelayMs(kPauseAfterZerosMs);
    device.SendSerialByte(probe.recognitionByte);
    const int reply = device.ReadSerialByte();
    for (int i = 0; i < probe.matchCount; ++i) {
        const ProbeMatch& m = probe.matches[i];
        if (reply < m.lo || reply > m.hi) continue;
        if (UserTakesSerialBox(device, m.caption, port)) return TakeSerialBox(device, m.kind);
        break;
    }
    if (!probe.rsBoxStage) return false;
    device.SendSerialByte(kRsBoxByte);
    const int rsReply = device.ReadSerialByte();
    if (rsReply >= kRsBoxMatch.lo && rsReply <= kRsBoxMatch.hi && UserTakesSerialBox(device, kRsBoxMatch.caption, port))
        return TakeSerialBox(device, kRsBoxMatch.kind);
    return false;
}

} // namespace

bool ProbeAt19200Baud(Device& device, int port) { return RunProbe(device, port, kAt19200Probe); }
bool ProbeCControl(Device& device, int port) { return RunProbe(device, port, kCControlProbe); }
bool ProbeZelle(Device& device, int port) { return RunProbe(device, port, kZelleProbe); }
bool ProbeCamface(Device& device, int port) { return RunProbe(device, port, kCamfaceProbe); }

THardwareKind DetectHardware(Device& device) {
    if (FindUsbDevice(device) >= 0) {
        device.HardwareKind = hkCompuLabUsb;
        return hkCompuLabUsb;
    }
    using Probe = bool (*)(Device&, int);
    constexpr Probe kProbes[] = {ProbeAt19200Baud, ProbeCControl, ProbeZelle, ProbeCamface};
    for (int port = 1; port <= 4; ++port)
        for (Probe probe : kProbes)
            if (probe(device, port)) return static_cast<THardwareKind>(device.HardwareKind);
    return hkNone;
}

int FindUsbDevice(Device& device) {
    device.UsbSearchNotice = device.GetUsbDriver().SearchNotice();
    const std::string prefix = UsbPathPrefix(device.UsbDevicePath);
    int silent = 0;
    for (int number = 0; number <= kLastUsbNumber && device.HardwareKind == hkNone; ++number) {
        device.UsbDevicePath = prefix + std::to_string(number);
        const auto probe = device.GetUsbDriver().Open(device.UsbDevicePath);
        if (!probe || !UserTakesUsbDevice(device, number)) continue;
        if (TakeUsbDevice(device)) return number;
        if (++silent == kMaxSilentUsbDevices) {
            device.UsbSearchNotice = std::to_string(silent) + " USB-Ger\xE4te antworten nicht: Suche am USB abgebrochen";
            break;
        }
    }
    return -1;
}

bool SelectUsbDevice(Device& device, int number) {
    device.UsbDevicePath = UsbPathPrefix(device.UsbDevicePath) + std::to_string(number);
    const auto probe = device.GetUsbDriver().Open(device.UsbDevicePath);
    if (!probe || !UserTakesUsbDevice(device, number)) return false;
    return TakeUsbDevice(device);
}

bool UsbDeviceExists(Device& device, int number) {
    return device.GetUsbDriver().Open(kUsbDevicePrefix + std::to_string(number)) != nullptr;
}

std::string UsbDeviceNumberText(const Device& device) {
    const auto pos = device.UsbDevicePath.find('_');
    if (pos == std::string::npos) return {};
    return device.UsbDevicePath.substr(pos + 1, 3);
}

} // namespace kelvara
