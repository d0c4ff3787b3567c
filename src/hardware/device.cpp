/*
 * Routes each operation on the interface box to whatever answers for the current HardwareKind: the
 * serial transport, the USB transport or, with no box, the attached model. Without a model, reads
 * come from a simulated waveform and writes reach nothing. HardwareKind is looked at anew on every
 * call, so a changed kind takes effect with the next operation.
 */
#include "hardware/device.h"

#include <cmath>
#include <numbers>

#include "hardware/platform/serial_port.h"

namespace kelvara {

Device::Device(Clock& c) : clock(c) {}
// Defaulted here because the header only declares SerialPort, and destroying SerialHandle needs
// the complete type.
Device::~Device() = default;

// Channels 1 and 4 follow a sine with a 40 s period, 2 and 3 a slightly faster cosine, so their
// phase drifts. Counts stay within 0..254; at time 0 they are 127 and 254.
int Device::SimulatedAnalogInput(int channel, uint32_t nowMs) {
    const double t = nowMs / 1000.0;
    constexpr double f = 0.025;
    constexpr double df = 0.001;
    switch (channel) {
    case 1:
    case 4:
        return static_cast<int>(std::lround(127.0 * std::sin(2.0 * std::numbers::pi * f * t) + 127.0));
    case 2:
    case 3:
        return static_cast<int>(std::lround(127.0 * std::cos(2.0 * std::numbers::pi * (f + df) * t) + 127.0));
    default:
        return 0;
    }
}

int Device::ReadAnalogInput(int channel) {
    if (IsSerialKind(HardwareKind)) return SerialReadAnalogInput(channel);
    if (HardwareKind == hkCompuLabUsb) return UsbReadAnalogInput(channel);
    if (model) return model->AnalogInput(channel, clock.NowMs());
    return SimulatedAnalogInput(channel, clock.NowMs());
}

int Device::ReadDigitalInputs() {
    if (IsSerialKind(HardwareKind)) return SerialReadDigitalInputs();
    if (HardwareKind == hkCompuLabUsb) return UsbReadDigitalInputs();
    if (model) return model->DigitalInputs(clock.NowMs());
    return ReadAnalogInput(1);
}

void Device::WriteDigitalOutputs(int value) {
    if (IsSerialKind(HardwareKind)) SerialWriteDigitalOutputs(value);
    else if (HardwareKind == hkCompuLabUsb) UsbWriteDigitalOutputs(value);
    else if (model) model->DigitalOutputs(value, clock.NowMs());
    // Kept whatever the link did with the value, since GetDigitalOutputs answers from here and
    // does not ask the box.
    LastOutputByte = value;
}

void Device::WriteAnalogOutput(int channel, int value) {
    if (IsSerialKind(HardwareKind)) SerialWriteAnalogOutput(channel, value);
    else if (HardwareKind == hkNone && model) model->AnalogOutput(channel, value, clock.NowMs());
}

void Device::WriteControlPort(int value) {
    // On USB the two bytes still go through the serial transport, which sends
    // nothing unless a serial port is held.
    if (HardwareKind == hkNone) {
        if (model) model->ControlPortOut(value < 0 ? 0 : value, clock.NowMs());
        return;
    }
    SendSerialByte(14);
    SendSerialByte(value < 0 ? 0 : value);
}

// Gives 0 or 128, not 0 or 1.
int Device::BitSevenOfInputA() { return ReadAnalogInput(1) & 128; }

// A serial kind without a command of its own for these reads falls back to input A.
int Device::ReadStartButton() {
    if (IsSerialKind(HardwareKind)) return SerialReadStartButton();
    if (HardwareKind == hkNone && model) return model->StartButton(clock.NowMs());
    return BitSevenOfInputA();
}

int Device::ReadControlPort() {
    if (IsSerialKind(HardwareKind)) return SerialReadControlPort();
    if (HardwareKind == hkNone && model) return model->ControlPortIn(clock.NowMs());
    return BitSevenOfInputA();
}

// The model, LastOutputByte and the USB path survive; the next read goes to the model or the
// simulation.
void Device::CloseHardware() {
    if (SerialHandle) {
        SerialHandle->Close();
        SerialHandle.reset();
    }
    activeComPort = 0;
    HardwareKind = hkNone;
}

void Device::DelayMs(uint32_t ms) { kelvara::DelayMs(clock, ms); }

void Device::StartStopwatch() { StopwatchStart = clock.NowMs(); }

// Unsigned subtraction stays right across one wrap of the clock: start 4294967290 and now 4 give
// 10.
uint32_t Device::StopwatchElapsedMs() { return clock.NowMs() - StopwatchStart; }

} // namespace kelvara
