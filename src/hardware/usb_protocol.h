#pragma once
#include <cstdint>

#include "hardware/platform/usb_driver.h"

namespace kelvara {

// The two requests the CompuLAB takes over USB and the layout of its reply.
constexpr uint32_t kUsbControlCode = 4;
constexpr uint32_t kUsbTransferCode = 8;
constexpr uint8_t kUsbControlByte = 23;  // byte 0 of a control request
constexpr uint8_t kUsbTransferByte = 6;  // byte 0 of a transfer
constexpr uint8_t kUsbSetupA = 52;
constexpr uint8_t kUsbSetupB = 128;
constexpr uint8_t kUsbReplyMark = 'B';   // byte 0 of a valid reply

constexpr UsbRequestBytes UsbControlRequestBytes(uint8_t a, uint8_t b) { return {kUsbControlByte, a, b, 0}; }
constexpr UsbRequestBytes UsbTransferRequestBytes(int outputValue) {
    return {kUsbTransferByte, static_cast<uint8_t>(outputValue & 0xFF), 0, 0};
}

constexpr bool IsValidUsbReply(const UsbReplyBytes& r) { return r[0] == kUsbReplyMark; }
constexpr int UsbInputByte(const UsbReplyBytes& r) { return r[1]; }

// Byte 4 holds the low bits of both inputs. B takes it divided by 15, not shifted, so
// both values reach 259.
constexpr int UsbInputA(const UsbReplyBytes& r) {
    return static_cast<int>((static_cast<unsigned>(r[4] & 15) + 4u * r[2] + 1u) >> 2);
}
constexpr int UsbInputB(const UsbReplyBytes& r) {
    return static_cast<int>((static_cast<unsigned>(r[4] / 15) + 4u * r[3] + 1u) >> 2);
}

} // namespace kelvara
