#include "firmware.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
#include <util/atomic.h>

#include "board_io.h"
#include "sios_protocol.h"

#ifdef ARDUINO
#include <Arduino.h>
#endif

namespace sios {

namespace {

constexpr uint32_t kBaudRate = 19200;

#if defined(USART0_RX_vect)
#define SIOS_RX_VECTOR USART0_RX_vect
#else
#define SIOS_RX_VECTOR USART_RX_vect
#endif

// Bytes wait here between the receive interrupt and the main loop; at 19200 baud one
// comes every 0.57 ms, and a reply takes far less than 16 of them.
volatile uint8_t received[16];
volatile uint8_t receivedHead = 0;
volatile uint8_t receivedTail = 0;

#ifndef ARDUINO
volatile uint16_t milliseconds = 0;
#endif

uint16_t NowMs() {
#ifdef ARDUINO
    return static_cast<uint16_t>(millis());
#else
    uint16_t now;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) { now = milliseconds; }
    return now;
#endif
}

void Send(uint8_t value) {
    while (!(UCSR0A & (1 << UDRE0))) {
    }
    UDR0 = value;
}

CommandReader reader;

void Serve(uint8_t byte) {
    const Action a = reader.Receive(byte, NowMs());
    switch (a.kind) {
    case Action::None: break;
    case Action::Reply: Send(a.value); break;
    case Action::ReadAnalog: Send(ReadAnalogCount(a.channel)); break;
    case Action::ReadInputs: Send(ReadInputByte()); break;
    case Action::SetOutputs: WriteOutputByte(a.value); break;
    case Action::AnalogOutput: WriteAnalogOutput(a.channel, a.value); break;
    case Action::ControlPort: WriteControlPort(a.value); break;
    }
}

} // namespace

} // namespace sios

ISR(SIOS_RX_VECTOR) {
    using namespace sios;
    // A byte sent at another rate arrives as a framing error; it is no command.
    const bool broken = UCSR0A & ((1 << FE0) | (1 << DOR0));
    const uint8_t byte = UDR0;
    if (broken) return;
    const uint8_t next = static_cast<uint8_t>((receivedHead + 1) % sizeof received);
    if (next == receivedTail) return;
    received[receivedHead] = byte;
    receivedHead = next;
}

#ifndef ARDUINO
ISR(TIMER0_COMPA_vect) { ++sios::milliseconds; }
#endif

namespace sios {

void FirmwareSetUp() {
    cli();
    SetUpPins();
    constexpr uint16_t ubrr = static_cast<uint16_t>((F_CPU / 16 + kBaudRate / 2) / kBaudRate - 1);
    UBRR0H = static_cast<uint8_t>(ubrr >> 8);
    UBRR0L = static_cast<uint8_t>(ubrr);
    UCSR0A = 0;
    UCSR0C = static_cast<uint8_t>((1 << USBS0) | (1 << UCSZ01) | (1 << UCSZ00));
    UCSR0B = static_cast<uint8_t>((1 << RXEN0) | (1 << TXEN0) | (1 << RXCIE0));
#ifndef ARDUINO
    // A 1 kHz tick for the value time-out: CTC, 16 MHz / 64 / 250.
    TCCR0A = static_cast<uint8_t>(1 << WGM01);
    OCR0A = 249;
    TIMSK0 = static_cast<uint8_t>(1 << OCIE0A);
    TCCR0B = static_cast<uint8_t>((1 << CS01) | (1 << CS00));
#endif
    set_sleep_mode(SLEEP_MODE_IDLE);
    sei();
}

void FirmwareServe() {
    for (;;) {
        cli();
        if (receivedTail == receivedHead) break;
        const uint8_t byte = received[receivedTail];
        receivedTail = static_cast<uint8_t>((receivedTail + 1) % sizeof received);
        sei();
        Serve(byte);
    }
    // Interrupts come back on with the sleep instruction, so a byte arriving in between
    // still wakes the loop.
    sleep_enable();
    sei();
    sleep_cpu();
    sleep_disable();
}

} // namespace sios
