#include "hardware/device.h"
#include "hardware/platform/serial_port.h"
#include "hardware/serial_protocol.h"

// Serial transport (open, one byte out, one byte in) and the command bytes of the six
// serial boxes, read from their rows in the protocol table.

namespace kelvara {

namespace {

constexpr SerialTimeouts kSerialTimeouts{200, 10, 200, 10, 20};

constexpr int kRsBoxStart = 176;
constexpr int kRsBoxNext = 210;

} // namespace

SerialPortOpener& Device::PortOpener() {
    return serialPortOpener ? *serialPortOpener : PlatformSerialPortOpener();
}

int Device::OpenSerialPort(const std::string& definition) {
    CloseHardware();
    if (definition.size() < 4) return 0;
    auto port = PortOpener().Open(definition.substr(0, 4));
    if (!port) return 0;
    // From here on the port stays held even when setting it up fails.
    SerialHandle = std::move(port);
    SerialHandle->ClearError();
    if (!SerialHandle->ApplyDefinition(definition)) return 0;
    if (!SerialHandle->SetTimeouts(kSerialTimeouts)) return 0;
    // Set once and never looked at: ptys refuse both.
    SerialHandle->SetRts(false);
    SerialHandle->SetDtr(true);
    SetActiveComPort(definition[3] - '0');
    return 1;
}

void Device::SendSerialByte(int value) {
    if (!SerialHandle) return;
    SerialHandle->ClearError();
    SerialHandle->SendByte(static_cast<uint8_t>(value & 0xFF));
    DelayMs(2);
}

int Device::ReadSerialByte() {
    if (!SerialHandle) return -1;
    SerialHandle->ClearError();
    return SerialHandle->ReadByte();
}

int Device::SerialReadAnalogInput(int channel) {
    const SerialProtocol* p = FindSerialProtocol(HardwareKind);
    if (!p) return -1;
    switch (p->analogRead) {
    case AnalogReadForm::FirstOrOther:
        SendSerialByte(channel == 1 ? p->analogFirst : p->analogOther);
        return ReadSerialByte();
    case AnalogReadForm::ChannelPlusOffset:
        SendSerialByte(channel + p->analogOffset);
        return ReadSerialByte();
    case AnalogReadForm::CommandThenChannel:
        SendSerialByte(p->analogFirst);
        SendSerialByte(channel);
        return ReadSerialByte();
    case AnalogReadForm::RsBoxSequence: {
        if (channel != 1 && channel != 2) return 0;
        SendSerialByte(kRsBoxStart);
        DelayMs(1);
        SendSerialByte(kRsBoxNext);
        DelayMs(1);
        ReadSerialByte();
        SendSerialByte(kRsBoxNext);
        DelayMs(1);
        const int second = ReadSerialByte();
        SendSerialByte(kRsBoxNext);
        DelayMs(1);
        const int first = ReadSerialByte();
        return channel == 1 ? first : second;
    }
    }
    return -1;
}

int Device::SerialReadDigitalInputs() {
    const SerialProtocol* p = FindSerialProtocol(HardwareKind);
    if (!p) return -1;
    SendSerialByte(p->digitalInputCommand);
    const int r = ReadSerialByte();
    if (p->coding == NibbleCoding::Zelle) return r < 0 ? 0 : r / 16;
    return r;
}

void Device::SerialWriteDigitalOutputs(int value) {
    const SerialProtocol* p = FindSerialProtocol(HardwareKind);
    if (!p) return;
    SendSerialByte(p->digitalOutputCommand);
    SendSerialByte(p->coding == NibbleCoding::Zelle ? (value & 15) * 16 + 15 : value);
}

void Device::SerialWriteAnalogOutput(int channel, int value) {
    const SerialProtocol* p = FindSerialProtocol(HardwareKind);
    if (!p) return;
    switch (p->analogWrite) {
    case AnalogWriteForm::None:
        return;
    case AnalogWriteForm::ChannelPlusOffset:
        SendSerialByte(channel + p->analogOutFirst);
        SendSerialByte(value);
        return;
    case AnalogWriteForm::FirstOrSecond:
        if (channel != 1 && channel != 2) return;
        SendSerialByte(channel == 1 ? p->analogOutFirst : p->analogOutSecond);
        SendSerialByte(value);
        return;
    }
}

int Device::SerialReadStartButton() {
    const SerialProtocol* p = FindSerialProtocol(HardwareKind);
    if (!p || p->startButtonCommand == 0) return BitSevenOfInputA();
    SendSerialByte(p->startButtonCommand);
    // The box answers 0 while the button is pressed; no answer counts as pressed (2).
    const int pressed = 1 - ReadSerialByte();
    return pressed < 0 ? 0 : pressed;
}

int Device::SerialReadControlPort() {
    const SerialProtocol* p = FindSerialProtocol(HardwareKind);
    if (!p || p->controlPortCommand == 0) return BitSevenOfInputA();
    SendSerialByte(p->controlPortCommand);
    const int r = ReadSerialByte();
    return r < 0 ? 0 : r;
}

} // namespace kelvara
