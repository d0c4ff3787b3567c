#pragma once
// The board's pins as the box's inputs and outputs, by the pin map of its chip.
#include <stdint.h>

namespace sios {

void SetUpPins();
// 0..255 with 51 counts to the volt, from the 10-bit ADC against AVCC; 0 where the board
// has no pin for the input.
uint8_t ReadAnalogCount(uint8_t channel);
// A pin pulled to GND (a pressed button) reads 1: the inputs have their pull-ups on.
uint8_t ReadInputByte();
void WriteOutputByte(uint8_t value);
void WriteAnalogOutput(uint8_t channel, uint8_t value);
void WriteControlPort(uint8_t value);

} // namespace sios
