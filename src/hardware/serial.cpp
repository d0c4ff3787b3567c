/*
 * Turns reads and writes of a box's inputs and outputs into short byte exchanges on the held port.
 * Each method looks up the row for HardwareKind, sends the command bytes found there and, for a
 * read, takes the reply. The Try methods give a reason for a failure; SendSerialByte drops it and
 * ReadSerialByte turns it into -1. TryOpenSerialPort must come first, as without a held port
 * nothing is sent and reads give -1.
 */
#include "hardware/device.h"
#include "hardware/platform/serial_port.h"
#include "hardware/serial_protocol.h"
#include "hardware/trace.h"

// Serial transport (open, one byte out, one byte in) and the command bytes of the six
// serial boxes, read from their rows in the protocol table.

namespace kelvara {

namespace {

constexpr SerialTimeouts kSerialTimeouts{200, 10, 200, 10, 20};

constexpr int kRsBoxStart = 176;
constexpr int kRsBoxNext = 210;

} // namespace

SerialPortOpener& Device::PortOpener() {
    // An opener set in the device takes precedence over the platform's own.
    return serialPortOpener ? *serialPortOpener : PlatformSerialPortOpener();
}

Status Device::TryOpenSerialPort(const std::string& definition) {
    // Comes first because a port is opened unshared: one that is still held could not be opened
    // again.
    CloseHardware();
    if (definition.size() < 4) return Status::Failed("no port definition");
    auto port = PortOpener().Open(definition.substr(0, 4));
    if (!port) return Status::Failed("the port does not open");
    // From here on the port stays held even when setting it up fails.
    SerialHandle = std::move(port);
    SerialHandle->ClearError();
    if (!SerialHandle->ApplyDefinition(definition)) return Status::Failed("the port refuses the line settings");
    if (!SerialHandle->SetTimeouts(kSerialTimeouts)) return Status::Failed("the port refuses the time-outs");
    // Set once and never looked at: ptys refuse both.
    (void)SerialHandle->SetRts(false);
    (void)SerialHandle->SetDtr(true);
    // For "COM2:9600,N,8,2" the port opened is COM2 and the number kept is 2.
    SetActiveComPort(definition[3] - '0');
    return Status::Ok();
}

int Device::OpenSerialPort(const std::string& definition) { return TryOpenSerialPort(definition) ? 1 : 0; }

Status Device::TrySendSerialByte(int value) {
    if (!SerialHandle) return Status::Failed("no port held");
    // Only the low eight bits go out: 300 is sent as 44.
    const auto byte = static_cast<uint8_t>(value & 0xFF);
    if (TraceOn()) TraceSerialSent(activeComPort, HardwareKind, byte);
    SerialHandle->ClearError();
    const bool sent = SerialHandle->SendByte(byte);
    // The pause follows a failed send too, so successive bytes are spaced in either case.
    DelayMs(2);
    return sent ? Status::Ok() : Status::Failed("the byte was not sent");
}

void Device::SendSerialByte(int value) { (void)TrySendSerialByte(value); }

Result<uint8_t> Device::TryReadSerialByte() {
    if (!SerialHandle) return Status::Failed("no port held");
    SerialHandle->ClearError();
    const int r = SerialHandle->ReadByte();
    // Traced before the check, so that a missing byte appears in the trace as well.
    if (TraceOn()) TraceSerialReceived(activeComPort, HardwareKind, r);
    if (r < 0) return Status::Failed("no byte within the time-out");
    return static_cast<uint8_t>(r);
}

int Device::ReadSerialByte() {
    const Result<uint8_t> r = TryReadSerialByte();
    return r ? *r : -1;
}

int Device::SerialReadAnalogInput(int channel) {
    const SerialProtocol* p = FindSerialProtocol(HardwareKind);
    if (!p) return -1;
    switch (p->analogRead) {
    case AnalogReadForm::FirstOrOther:
        SendSerialByte(channel == 1 ? p->analogFirst : p->analogOther);
        return ReadSerialByte();
    case AnalogReadForm::ChannelPlusOffset:
        // With an offset of 10, channel 2 would send 12.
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
        // One byte is read after each kRsBoxNext. The first is dropped, the second is kept for
        // channel 2 and the third for channel 1; the whole sequence runs whichever of the two was
        // asked for.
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
    // Reached only by a form outside the enumeration, since every case above returns.
    return -1;
}

int Device::SerialReadDigitalInputs() {
    const SerialProtocol* p = FindSerialProtocol(HardwareKind);
    if (!p) return -1;
    SendSerialByte(p->digitalInputCommand);
    const int r = ReadSerialByte();
    // A Zelle reply of 160 (0xA0) gives 10. A missing reply reads as 0 here, while the other boxes
    // pass on the -1.
    if (p->coding == NibbleCoding::Zelle) return r < 0 ? 0 : r / 16;
    return r;
}

void Device::SerialWriteDigitalOutputs(int value) {
    const SerialProtocol* p = FindSerialProtocol(HardwareKind);
    if (!p) return;
    SendSerialByte(p->digitalOutputCommand);
    // For the Zelle the low four bits of the value move up and the low half is filled with ones: 5
    // becomes 5 * 16 + 15 = 95.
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
        // Tested before the first send, so that no command goes out without its value.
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
    // A reply of 1 gives 0, and a larger one gives a negative number that is cut to 0.
    return pressed < 0 ? 0 : pressed;
}

int Device::SerialReadControlPort() {
    const SerialProtocol* p = FindSerialProtocol(HardwareKind);
    if (!p || p->controlPortCommand == 0) return BitSevenOfInputA();
    SendSerialByte(p->controlPortCommand);
    const int r = ReadSerialByte();
    // A missing answer reads as 0 here, not as -1.
    return r < 0 ? 0 : r;
}

} // namespace kelvara
