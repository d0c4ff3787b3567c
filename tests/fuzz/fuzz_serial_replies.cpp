// A serial box that answers arbitrary bytes: the input decides, read by read, which byte
// comes back and which read stays silent, and which operations the program asks for.
// The hardware search and every operation of every serial kind must give a value in its
// range and never hang.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "hardware/detect.h"
#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "hardware/platform/serial_port.h"
#include "hardware/platform/usb_driver.h"
#include "hardware/serial_definition.h"

namespace {

using namespace kelvara;

// The bytes of the fuzzer's input, taken from the front; zero once they run out.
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

// Each read takes one byte that says whether the box answers (even) and, if so, a second
// byte with the answer. Setting up the port fails when the input says so.
class FuzzedSerialPort final : public SerialPort {
public:
    explicit FuzzedSerialPort(InputBytes& in) : in(in) {}
    void ClearError() override {}
    bool ApplyDefinition(const std::string& d) override {
        return ParseSerialDefinition(d).has_value() && in.Next() != 0xA5;
    }
    bool SetTimeouts(const SerialTimeouts&) override { return in.Next() != 0x5A; }
    bool SetDtr(bool) override { return false; }
    bool SetRts(bool) override { return false; }
    bool SendByte(uint8_t) override { return (in.Next() & 0x0F) != 0x0F; }
    int ReadByte() override {
        if (in.Empty() || (in.Next() & 1)) return -1;
        return in.Next();
    }
    void Close() override {}

private:
    InputBytes& in;
};

class FuzzedOpener final : public SerialPortOpener {
public:
    explicit FuzzedOpener(InputBytes& in) : in(in) {}
    std::unique_ptr<SerialPort> Open(const std::string& name) override {
        if (name.size() != 4 || name.rfind("COM", 0) != 0) std::abort();
        return std::make_unique<FuzzedSerialPort>(in);
    }

private:
    InputBytes& in;
};

// No USB box: the search goes on to the serial ports.
class NoUsbDriver final : public UsbDriver {
public:
    std::unique_ptr<UsbHandle> Open(const std::string&) override { return nullptr; }
};

constexpr int32_t kSerialKinds[] = {hkCompuLabCom, hkSios, hkZelle, hkRsBox, hkCamface, hkCControl};

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputBytes in(data, size);
    FakeClock clock(0, 1); // every delay ends after a few readings
    Device device(clock);
    FuzzedOpener opener(in);
    device.SetSerialPortOpener(&opener);
    NoUsbDriver noUsb;
    device.SetUsbDriver(noUsb);

    const uint8_t first = in.Next();
    int32_t kind = kSerialKinds[first % 6];
    const int port = 1 + in.Next() % 4;
    if (first & 0x80) {
        // The search itself, answered by the same box on every port.
        const THardwareKind found = DetectHardware(device);
        Check(found == device.HardwareKind);
        Check(found == hkNone || IsSerialKind(found));
        if (found != hkNone) kind = found;
    }
    if (device.HardwareKind == hkNone) {
        const char* templateText = kind == hkZelle ? kSerialTemplate9600 : kSerialTemplate19200;
        if (device.OpenSerialPort(SerialDefinitionForPort(templateText, port)) == 1)
            Check(device.ActiveComPort() == port);
        // Set as detection does after its probe, whether or not the port was set up.
        device.HardwareKind = kind;
    }

    for (int op = 0; op < 256 && !in.Empty(); ++op) {
        const uint8_t what = in.Next();
        const int channel = static_cast<int>(in.Next() % 7) - 1; // -1..5, some out of range
        const int value = static_cast<int>(in.Next()) - (what & 0x80 ? 300 : 0);
        switch (what % 8) {
        case 0: {
            const int r = device.ReadAnalogInput(channel);
            Check(r >= -1 && r <= 255);
            break;
        }
        case 1: {
            const int r = device.ReadDigitalInputs();
            Check(r >= -1 && r <= 255);
            break;
        }
        case 2:
            device.WriteDigitalOutputs(value);
            Check(device.GetDigitalOutputs() == value);
            break;
        case 3:
            device.WriteAnalogOutput(channel, value);
            break;
        case 4:
            device.WriteControlPort(value);
            break;
        case 5: {
            const int r = device.ReadStartButton();
            Check(kind == hkZelle ? r >= 0 && r <= 2 : r == 0 || r == 128);
            break;
        }
        case 6: {
            const int r = device.ReadControlPort();
            Check(kind == hkZelle ? r >= 0 && r <= 255 : r == 0 || r == 128);
            break;
        }
        case 7: {
            device.SendSerialByte(value);
            const int r = device.ReadSerialByte();
            Check(r >= -1 && r <= 255);
            break;
        }
        }
        Check(device.HardwareKind == kind);
    }
    device.CloseHardware();
    Check(device.HardwareKind == hkNone && device.ActiveComPort() == 0 && !device.SerialHandle);
    return 0;
}
