#include "hardware/device.h"

// CompuLAB USB transport. Until the driver seam exists the USB kind answers from the
// simulation.

namespace kelvara {

int Device::UsbReadAnalogInput(int channel) { return SimulatedAnalogInput(channel, clock.NowMs()); }
int Device::UsbReadDigitalInputs() { return SimulatedAnalogInput(1, clock.NowMs()); }
void Device::UsbWriteDigitalOutputs(int /*value*/) {}

} // namespace kelvara
