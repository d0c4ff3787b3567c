#include "hardware/device.h"
#include "hardware/platform/serial_port.h"

// Serial transport and the serial boxes' command bytes. Until the transport exists the
// serial kinds answer from the simulation.

namespace kelvara {

int Device::OpenSerialPort(const std::string& /*definition*/) {
    CloseHardware();
    return 0;
}

void Device::SendSerialByte(int /*value*/) {}

int Device::ReadSerialByte() { return -1; }

int Device::SerialReadAnalogInput(int /*channel*/) { return ReadSerialByte(); }
int Device::SerialReadDigitalInputs() { return ReadSerialByte(); }
void Device::SerialWriteDigitalOutputs(int /*value*/) {}
void Device::SerialWriteAnalogOutput(int /*channel*/, int /*value*/) {}
int Device::SerialReadStartButton() { return BitSevenOfInputA(); }
int Device::SerialReadControlPort() { return BitSevenOfInputA(); }

} // namespace kelvara
