// Turbo Kelvara 2000: the board as a SIOS box. Built by the Arduino IDE from the same
// sources as `make` (firmware.cpp, board_io.cpp, sios_protocol.cpp); see
// docs/arduino.md for the pins. Board: Arduino Uno, Nano or Mega 2560.
#include "firmware.h"

void setup() { sios::FirmwareSetUp(); }

void loop() { sios::FirmwareServe(); }
