#include "hardware/device.h"
#include "hardware/usb_protocol.h"

// CompuLAB USB transport: each request opens the device path, makes one driver request
// and closes the device again, so an unplugged box shows at the very next request.

namespace kelvara {

namespace {

bool UsbRequest(UsbDriver& driver, const std::string& path, uint32_t code, const UsbRequestBytes& request,
                UsbReplyBytes& reply) {
    reply.fill(0);
    const auto handle = driver.Open(path);
    if (!handle) return false;
    return handle->Request(code, request, reply);
}

} // namespace

void Device::UsbControlRequest(int a, int b) {
    UsbReplyBytes reply;
    const auto request = UsbControlRequestBytes(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
    if (!UsbRequest(*usbDriver, UsbDevicePath, kUsbControlCode, request, reply)) HardwareKind = hkNone;
}

void Device::UsbSetupRequest() { UsbControlRequest(kUsbSetupA, kUsbSetupB); }

std::optional<UsbReplyBytes> Device::UsbTransfer(int outputValue) {
    UsbReplyBytes reply;
    if (!UsbRequest(*usbDriver, UsbDevicePath, kUsbTransferCode, UsbTransferRequestBytes(outputValue), reply))
        return std::nullopt;
    return reply;
}

int Device::UsbReadAnalogInput(int channel) {
    // A failed set-up already drops the kind, but this read still makes its transfer.
    UsbSetupRequest();
    const auto reply = UsbTransfer(LastOutputByte);
    if (!reply || !IsValidUsbReply(*reply)) return -1;
    if (channel == 1) return UsbInputA(*reply);
    if (channel == 2) return UsbInputB(*reply);
    return 0;
}

int Device::UsbReadDigitalInputs() {
    const auto reply = UsbTransfer(LastOutputByte);
    if (!reply || !IsValidUsbReply(*reply)) return -1;
    return UsbInputByte(*reply);
}

void Device::UsbWriteDigitalOutputs(int value) { UsbTransfer(value); }

} // namespace kelvara
