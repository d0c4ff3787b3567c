#pragma once
// Which Arduino pin carries which function of the box, for each board. The firmware
// drives its pins from this table and the simulator harness wires its test inputs by
// it, so the two cannot disagree. Plain data: it compiles for the AVR and for the host.
#include <stdint.h>

namespace sios {

// One I/O pin: its AVR port letter and bit, and the name printed on the board.
struct Pin {
    char port; // 0: the board has no pin for this function
    uint8_t bit;
    const char* label;
};

// An analog output: an 8-bit phase-correct PWM of timer 2, compare unit 'A' or 'B'.
struct PwmPin {
    Pin pin;
    char compareUnit; // 0: none
};

constexpr uint8_t kNoAdc = 0xFF;

struct BoardPins {
    const char* board;
    // ADC channels of the inputs A..D; kNoAdc where the board has none.
    uint8_t adcChannel[4];
    const char* analogLabel[4];
    // Input and output i are bit i of the byte.
    Pin inputs[8];
    Pin outputs[8];
    PwmPin analogOutputs[2];
    Pin controlPort;
};

// Uno and Nano (ATmega328P): D0/D1 are the USB serial line. The Uno's other 18 pins are
// filled by A, B, eight inputs and eight outputs; the Nano adds A6/A7, which can only
// measure, as C and D. No pin is left for the analog outputs and the control port: their
// commands are taken and do nothing.
constexpr BoardPins kAtmega328pPins = {
    "Arduino Uno / Nano",
    {0, 1, 6, 7},
    {"A0", "A1", "A6", "A7"},
    {{'D', 2, "D2"}, {'D', 3, "D3"}, {'D', 4, "D4"}, {'D', 5, "D5"},
     {'C', 2, "A2"}, {'C', 3, "A3"}, {'C', 4, "A4"}, {'C', 5, "A5"}},
    {{'D', 6, "D6"}, {'D', 7, "D7"}, {'B', 0, "D8"}, {'B', 1, "D9"},
     {'B', 2, "D10"}, {'B', 3, "D11"}, {'B', 4, "D12"}, {'B', 5, "D13"}},
    {{{0, 0, "-"}, 0}, {{0, 0, "-"}, 0}},
    {0, 0, "-"},
};

// Mega 2560: every function has a pin of its own.
constexpr BoardPins kAtmega2560Pins = {
    "Arduino Mega 2560",
    {0, 1, 2, 3},
    {"A0", "A1", "A2", "A3"},
    {{'A', 0, "D22"}, {'A', 1, "D23"}, {'A', 2, "D24"}, {'A', 3, "D25"},
     {'A', 4, "D26"}, {'A', 5, "D27"}, {'A', 6, "D28"}, {'A', 7, "D29"}},
    {{'C', 7, "D30"}, {'C', 6, "D31"}, {'C', 5, "D32"}, {'C', 4, "D33"},
     {'C', 3, "D34"}, {'C', 2, "D35"}, {'C', 1, "D36"}, {'C', 0, "D37"}},
    {{{'B', 4, "D10"}, 'A'}, {{'H', 6, "D9"}, 'B'}},
    {'D', 7, "D38"},
};

} // namespace sios
