#pragma once
// The board as a SIOS box: the serial line at 19200 baud, 8 data bits, no parity,
// 2 stop bits, and a command reader driving the pins.

namespace sios {

void FirmwareSetUp();
// Serves every byte received so far, then sleeps until the next byte or tick.
void FirmwareServe();

} // namespace sios
