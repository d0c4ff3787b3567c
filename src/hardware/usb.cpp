#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/trace.h"
#include "hardware/usb_protocol.h"

// CompuLAB USB transport: each request opens the device path, makes one driver request
// and closes the device again, so an unplugged box shows at the very next request.

namespace kelvara {

namespace {

Result<UsbReplyBytes> UsbRequest(UsbDriver& driver, const std::string& path, uint32_t code,
                                 const UsbRequestBytes& request) {
    UsbReplyBytes reply{};
    const auto handle = driver.Open(path);
    if (!handle) return Status::Failed("the USB device does not open");
    if (!handle->Request(code, request, reply)) return Status::Failed("the USB request failed");
    return reply;
}

} // namespace

Result<UsbReplyBytes> Device::UsbRequestTraced(uint32_t code, const UsbRequestBytes& request) {
    if (!TraceOn()) [[likely]]
        return UsbRequest(*usbDriver, UsbDevicePath, code, request);
    const std::string number = UsbDeviceNumberText(*this);
    TraceUsbRequest(number, HardwareKind, code, request);
    Result<UsbReplyBytes> reply = UsbRequest(*usbDriver, UsbDevicePath, code, request);
    TraceUsbReply(number, HardwareKind, reply ? reply->data() : nullptr, reply ? reply->size() : 0);
    return reply;
}

Status Device::UsbControlRequest(int a, int b) {
    const auto request = UsbControlRequestBytes(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
    const Result<UsbReplyBytes> reply = UsbRequestTraced(kUsbControlCode, request);
    if (reply) return Status::Ok();
    HardwareKind = hkNone;
    return Status::Failed(reply.reason());
}

Status Device::UsbSetupRequest() { return UsbControlRequest(kUsbSetupA, kUsbSetupB); }

Result<UsbReplyBytes> Device::UsbTransfer(int outputValue) {
    return UsbRequestTraced(kUsbTransferCode, UsbTransferRequestBytes(outputValue));
}

int Device::UsbReadAnalogInput(int channel) {
    // A failed set-up already drops the kind, but this read still makes its transfer.
    (void)UsbSetupRequest();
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

// Nothing to act on: the next read finds an unplugged box.
void Device::UsbWriteDigitalOutputs(int value) { (void)UsbTransfer(value); }

} // namespace kelvara
