// A USB box whose driver answers arbitrary bytes: the input decides, request by request,
// whether the device opens, whether the request succeeds and what the reply holds, and
// which operations the program asks for, the search among them. Every result must stay
// in its range.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "hardware/detect.h"
#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "hardware/platform/serial_port.h"
#include "hardware/platform/usb_driver.h"

namespace {

using namespace kelvara;

class InputBytes {
public:
    InputBytes(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Empty() const { return pos >= size; }
    uint8_t Next() { return pos < size ? data[pos++] : 0; }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

class FuzzedUsbHandle final : public UsbHandle {
public:
    explicit FuzzedUsbHandle(InputBytes& in) : in(in) {}
    bool Request(uint32_t code, const UsbRequestBytes&, UsbReplyBytes& reply) override {
        if (code != 4 && code != 8) std::abort();
        const bool ok = (in.Next() & 3) != 3;
        // A failed request may leave anything in the reply.
        for (auto& b : reply) b = in.Next();
        return ok;
    }

private:
    InputBytes& in;
};

// Once the input is used up no device opens, so every search ends.
class FuzzedUsbDriver final : public UsbDriver {
public:
    explicit FuzzedUsbDriver(InputBytes& in) : in(in) {}
    std::unique_ptr<UsbHandle> Open(const std::string& path) override {
        if (path.rfind("\\\\.\\CompuLABusb_", 0) != 0) std::abort();
        if (in.Empty() || (in.Next() & 7) == 7) return nullptr;
        return std::make_unique<FuzzedUsbHandle>(in);
    }

private:
    InputBytes& in;
};

// No serial ports: the search ends after USB without touching the machine's own ports.
class NoSerialPorts final : public SerialPortOpener {
public:
    std::unique_ptr<SerialPort> Open(const std::string&) override { return nullptr; }
};

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputBytes in(data, size);
    FakeClock clock(0, 1);
    Device device(clock);
    FuzzedUsbDriver driver(in);
    device.SetUsbDriver(driver);
    NoSerialPorts noSerial;
    device.SetSerialPortOpener(&noSerial);

    if (in.Next() & 1) {
        const THardwareKind found = DetectHardware(device);
        Check(found == hkNone || found == hkCompuLabUsb);
        Check(device.HardwareKind == found);
    } else {
        device.HardwareKind = hkCompuLabUsb;
    }
    int searches = 0; // each search opens up to 255 devices: a few are enough
    for (int op = 0; op < 256 && !in.Empty(); ++op) {
        const uint8_t what = in.Next();
        const int channel = static_cast<int>(in.Next() % 6) - 1;
        const int before = device.HardwareKind;
        switch (what % 6) {
        case 0: {
            const int r = device.ReadAnalogInput(channel);
            Check(before == hkCompuLabUsb ? r >= -1 && r <= 259 : r >= 0 && r <= 255);
            break;
        }
        case 1: {
            const int r = device.ReadDigitalInputs();
            Check(before == hkCompuLabUsb ? r >= -1 && r <= 255 : r >= 0 && r <= 255);
            break;
        }
        case 2:
            device.WriteDigitalOutputs(what);
            Check(device.GetDigitalOutputs() == what);
            break;
        case 3:
            device.WriteControlPort(what);
            break;
        case 4: {
            const int r = device.ReadStartButton();
            Check(r == 0 || r == 128);
            break;
        }
        case 5:
            if (device.HardwareKind == hkNone && searches++ < 2) {
                const int number = FindUsbDevice(device);
                Check(number == -1 ? device.HardwareKind == hkNone : device.HardwareKind == hkCompuLabUsb);
                Check(number >= -1 && number <= 254);
            }
            break;
        }
        // A failed request may drop the kind; nothing else ever changes it.
        Check(device.HardwareKind == before || device.HardwareKind == hkNone || (what % 6 == 5));
    }
    return 0;
}
