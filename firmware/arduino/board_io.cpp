/*
 * Connects the box's inputs and outputs to the AVR's registers through a pin table picked at
 * compile time for the chip. SetUpPins has to run first: it sets the pin directions, starts the
 * ADC and, where the table names compare units, timer 2. After that the read functions poll the
 * registers directly and the write functions set single pins or a compare register, with no copy
 * of any state kept in RAM.
 */
#include "board_io.h"

#include <avr/io.h>

#include "pin_map.h"

namespace sios {

namespace {

#if defined(__AVR_ATmega2560__)
constexpr const BoardPins& kPins = kAtmega2560Pins;
#elif defined(__AVR_ATmega328P__)
constexpr const BoardPins& kPins = kAtmega328pPins;
#else
#error "No pin map for this chip"
#endif

// PINx, DDRx and PORTx lie one after the other for every port.
volatile uint8_t* PinRegister(char port) {
    // A port without a case gives nullptr, so a table entry on a further port needs its case here
    // first.
    switch (port) {
#ifdef PINA
    case 'A': return &PINA;
#endif
    case 'B': return &PINB;
    case 'C': return &PINC;
    case 'D': return &PIND;
#ifdef PINH
    case 'H': return &PINH;
#endif
    default: return nullptr;
    }
}

// The pin must have a real port: with port 0 the offset would be added to nullptr.
volatile uint8_t* Ddr(const Pin& p) { return PinRegister(p.port) + 1; }
volatile uint8_t* Port(const Pin& p) { return PinRegister(p.port) + 2; }

void MakeOutput(const Pin& p) {
    if (!p.port) return;
    *Ddr(p) |= static_cast<uint8_t>(1 << p.bit);
}

void Drive(const Pin& p, bool high) {
    if (!p.port) return;
    const uint8_t mask = static_cast<uint8_t>(1 << p.bit);
    if (high) *Port(p) |= mask;
    else *Port(p) &= static_cast<uint8_t>(~mask);
}

} // namespace

void SetUpPins() {
    for (const Pin& p : kPins.inputs) {
        *Ddr(p) &= static_cast<uint8_t>(~(1 << p.bit));
        *Port(p) |= static_cast<uint8_t>(1 << p.bit);
    }
    // The level is set low before the pin becomes an output, so no output starts by driving high.
    for (const Pin& p : kPins.outputs) {
        Drive(p, false);
        MakeOutput(p);
    }
    Drive(kPins.controlPort, false);
    MakeOutput(kPins.controlPort);
    // The ADC clock at 125 kHz, inside the 50..200 kHz of full resolution.
    ADCSRA = static_cast<uint8_t>((1 << ADEN) | (1 << ADPS2) | (1 << ADPS1) | (1 << ADPS0));
#ifdef TCCR2A
    // The ATmega328P table has compare unit 0 here, which leaves timer 2 and its pins untouched.
    if (kPins.analogOutputs[0].compareUnit) {
        // Phase-correct 8-bit PWM, no prescaler: 31 kHz, smoothed by a small RC filter;
        // 0 and 255 are flat low and high.
        OCR2A = 0;
        OCR2B = 0;
        TCCR2A = static_cast<uint8_t>((1 << COM2A1) | (1 << COM2B1) | (1 << WGM20));
        TCCR2B = static_cast<uint8_t>(1 << CS20);
        for (const PwmPin& out : kPins.analogOutputs) MakeOutput(out.pin);
    }
#endif
}

uint8_t ReadAnalogCount(uint8_t channel) {
    if (channel < 1 || channel > 4) return 0;
    const uint8_t adc = kPins.adcChannel[channel - 1];
    if (adc == kNoAdc) return 0;
    ADMUX = static_cast<uint8_t>((1 << REFS0) | (adc & 0x07));
#ifdef MUX5
    // Channels 8 and up need a fourth selection bit, which sits in ADCSRB and must be cleared
    // again for the lower ones.
    ADCSRB = static_cast<uint8_t>(adc & 0x08 ? (1 << MUX5) : 0);
#endif
    ADCSRA |= static_cast<uint8_t>(1 << ADSC);
    // The hardware clears ADSC when the conversion ends, about 0.1 ms at this ADC clock.
    while (ADCSRA & (1 << ADSC)) {
    }
    // The scaling needs 32 bits, as 1023 × 255 is 260865. A raw 512 gives (130560 + 511) / 1023 =
    // 128.
    const uint16_t raw = ADC;
    // 1023 is full scale as 255 is on the box: rounded, 5 V / 255 per count.
    return static_cast<uint8_t>((static_cast<uint32_t>(raw) * 255u + 511u) / 1023u);
}

uint8_t ReadInputByte() {
    uint8_t value = 0;
    for (uint8_t i = 0; i < 8; ++i) {
        const Pin& p = kPins.inputs[i];
        if (!(*PinRegister(p.port) & (1 << p.bit))) value |= static_cast<uint8_t>(1 << i);
    }
    return value;
}

void WriteOutputByte(uint8_t value) {
    // The pins change one after the other, bit 0 first, not all at the same instant.
    for (uint8_t i = 0; i < 8; ++i) Drive(kPins.outputs[i], value & (1 << i));
}

void WriteAnalogOutput(uint8_t channel, uint8_t value) {
    if (channel < 1 || channel > 2) return;
#ifdef TCCR2A
    const char unit = kPins.analogOutputs[channel - 1].compareUnit;
    // On a board whose table has unit 0 neither test matches and the value is dropped.
    if (unit == 'A') OCR2A = value;
    if (unit == 'B') OCR2B = value;
#else
    (void)value;
#endif
}

void WriteControlPort(uint8_t value) { Drive(kPins.controlPort, value != 0); }

} // namespace sios
