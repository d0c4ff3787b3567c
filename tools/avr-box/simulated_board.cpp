#include "tools/avr-box/simulated_board.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <elf.h>
#include <fstream>

extern "C" {
#include <simavr/avr_adc.h>
#include <simavr/avr_extint.h>
#include <simavr/avr_ioport.h>
#include <simavr/avr_uart.h>
#include <simavr/sim_avr.h>
#include <simavr/sim_elf.h>
}

namespace kelvara::avr {

namespace {

constexpr uint32_t kBoardHz = 16000000;
constexpr uint32_t kBoardMillivolts = 5000;

// USART0 and timer 2 sit at the same data addresses on both chips.
constexpr uint16_t kUcsr0a = 0xC0, kUcsr0b = 0xC1, kUcsr0c = 0xC2, kUbrr0l = 0xC4, kUbrr0h = 0xC5;
constexpr uint16_t kTccr2a = 0xB0, kOcr2a = 0xB3, kOcr2b = 0xB4;

struct ChipOfArch {
    unsigned arch;
    const char* chip;
    const sios::BoardPins* pins;
    uint8_t externalInterrupts;
};

// Each build of the firmware is for one chip, told apart by the AVR core it was made for.
constexpr ChipOfArch kChips[] = {
    {5, "atmega328p", &sios::kAtmega328pPins, 2},
    {6, "atmega2560", &sios::kAtmega2560Pins, 8},
};

const ChipOfArch* ChipOfElf(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    Elf32_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || std::string(reinterpret_cast<char*>(header.e_ident), 4) != ELFMAG) {
        error = path + ": keine ELF-Datei";
        return nullptr;
    }
    if (header.e_machine != EM_AVR) {
        error = path + ": kein Programm für einen AVR";
        return nullptr;
    }
    for (const auto& c : kChips)
        if ((header.e_flags & 0x7F) == c.arch) return &c;
    error = path + ": für keinen der Chips ATmega328P und ATmega2560 gebaut";
    return nullptr;
}

// The harness keeps the board's time to the wall clock itself.
void NoSleep(::avr_t*, avr_cycle_count_t) {}

// Standard output carries the line protocol: simavr's own notes go to standard error,
// and only its errors.
void Logger(::avr_t*, const int level, const char* format, va_list ap) {
    if (level > LOG_ERROR) return;
    std::fputs("kelvara-avr-box: simavr: ", stderr);
    std::vfprintf(stderr, format, ap);
}

} // namespace

std::unique_ptr<SimulatedBoard> SimulatedBoard::Load(const std::string& elfPath, std::string& error) {
    const ChipOfArch* chip = ChipOfElf(elfPath, error);
    if (!chip) return nullptr;
    avr_global_logger_set(Logger);
    elf_firmware_t firmware{};
    if (elf_read_firmware(elfPath.c_str(), &firmware) != 0) {
        error = elfPath + ": nicht lesbar";
        return nullptr;
    }
    std::unique_ptr<SimulatedBoard> board(new SimulatedBoard);
    board->avr = avr_make_mcu_by_name(chip->chip);
    if (!board->avr) {
        error = std::string("simavr kennt den Chip ") + chip->chip + " nicht";
        return nullptr;
    }
    avr_init(board->avr);
    avr_load_firmware(board->avr, &firmware);
    board->avr->frequency = kBoardHz;
    board->avr->vcc = board->avr->avcc = board->avr->aref = kBoardMillivolts;
    board->avr->sleep = NoSleep;
    board->chip = chip->chip;
    board->pins = chip->pins;
    board->externalInterrupts = chip->externalInterrupts;
    // Neither a line on the console for every byte nor a pause when the firmware polls.
    uint32_t flags = 0;
    avr_ioctl(board->avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    avr_irq_register_notify(avr_io_getirq(board->avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT), OnUartOutput,
                            board.get());
    board->ApplyWiring();
    return board;
}

SimulatedBoard::~SimulatedBoard() {
    if (avr) avr_terminate(avr);
}

uint32_t SimulatedBoard::Frequency() const { return avr->frequency; }
uint64_t SimulatedBoard::Cycle() const { return avr->cycle; }

void SimulatedBoard::OnUartOutput(avr_irq_t*, uint32_t value, void* param) {
    auto* self = static_cast<SimulatedBoard*>(param);
    if (self->onSend) self->onSend(static_cast<uint8_t>(value), self->avr->cycle);
}

bool SimulatedBoard::RunUntil(uint64_t cycle) {
    while (avr->cycle < cycle) {
        FeedLine();
        const int state = avr_run(avr);
        // The receiver's flag rises once simavr has clocked the whole frame in, and falls
        // when the firmware reads the byte.
        if (awaitingStopBit && (avr->data[kUcsr0a] & (1 << 7))) {
            awaitingStopBit = false;
            lastReceivedEnd = avr->cycle;
        }
        if (state == cpu_Done || state == cpu_Crashed) return false;
    }
    return true;
}

void SimulatedBoard::Reset() {
    avr_reset(avr);
    avr->frequency = kBoardHz;
    line.clear();
    awaitingStopBit = false;
    ApplyWiring();
}

void SimulatedBoard::ApplyWiring() {
    // A button held down keeps its INTn pin low; simavr would then re-check the level at
    // every cycle, though the firmware enables no external interrupt, and the board could
    // no longer keep up with the wall clock.
    for (uint8_t n = 0; n < externalInterrupts; ++n) avr_extint_set_strict_lvl_trig(avr, n, 0);
    for (int c = 1; c <= 4; ++c) SetAnalogCounts(c, analogCounts[c - 1]);
    SetInputByte(inputByte);
}

UartFrame SimulatedBoard::Frame() const {
    const uint8_t* d = avr->data;
    UartFrame f;
    if (!(d[kUcsr0b] & (1 << 4))) return f; // receiver off
    const uint32_t ubrr = d[kUbrr0l] | ((d[kUbrr0h] & 0x0F) << 8);
    const uint32_t divisor = (d[kUcsr0a] & (1 << 1)) ? 8 : 16;
    f.baudRate = static_cast<uint32_t>(std::lround(double(avr->frequency) / (divisor * (ubrr + 1))));
    const int size = ((d[kUcsr0c] >> 1) & 3) | ((d[kUcsr0b] & (1 << 2)) ? 4 : 0);
    static constexpr int kBits[8] = {5, 6, 7, 8, 8, 8, 8, 9};
    f.dataBits = kBits[size];
    const int upm = (d[kUcsr0c] >> 4) & 3;
    f.parity = upm == 2 ? 'E' : upm == 3 ? 'O' : 'N';
    f.stopBits = (d[kUcsr0c] & (1 << 3)) ? 2 : 1;
    return f;
}

uint64_t SimulatedBoard::FrameCycles() const {
    const UartFrame f = Frame();
    const uint32_t baud = f.baudRate ? f.baudRate : 19200;
    const int bits = 1 + f.dataBits + (f.parity == 'N' ? 0 : 1) + f.stopBits;
    return uint64_t(avr->frequency) * bits / baud;
}

void SimulatedBoard::Receive(uint8_t byte, bool garbled) {
    line.push_back({static_cast<uint16_t>(garbled ? (byte | UART_INPUT_FE) : byte)});
}

void SimulatedBoard::FeedLine() {
    if (line.empty() || avr->cycle < nextFeedCycle) return;
    // The byte is in the receiver once its stop bit is; the next follows a frame later.
    const uint64_t frame = FrameCycles();
    avr_raise_irq(avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT), line.front().value);
    line.pop_front();
    awaitingStopBit = true;
    nextFeedCycle = avr->cycle + frame;
}

void SimulatedBoard::SetAnalogCounts(int channel, int counts) {
    if (channel < 1 || channel > 4) return;
    analogCounts[channel - 1] = counts;
    const uint8_t adc = pins->adcChannel[channel - 1];
    if (adc == sios::kNoAdc) return;
    const auto millivolts = static_cast<uint32_t>(std::lround(counts * double(kBoardMillivolts) / 255.0));
    avr_raise_irq(avr_io_getirq(avr, AVR_IOCTL_ADC_GETIRQ, ADC_IRQ_ADC0 + adc), millivolts);
}

void SimulatedBoard::SetInputByte(uint8_t value) {
    inputByte = value;
    // simavr lets a pull-up win over the pin's level whenever the firmware writes the
    // port; told of the wiring as the port's outside state, it keeps the buttons.
    for (const char port : {'A', 'B', 'C', 'D', 'H'}) {
        avr_ioport_external_t outside{};
        outside.name = static_cast<unsigned char>(port);
        for (int i = 0; i < 8; ++i) {
            const sios::Pin& p = pins->inputs[i];
            if (p.port != port) continue;
            outside.mask |= 1u << p.bit;
            if (!(value & (1 << i))) outside.value |= 1u << p.bit;
        }
        if (outside.mask) avr_ioctl(avr, AVR_IOCTL_IOPORT_SET_EXTERNAL(port), &outside);
    }
    for (int i = 0; i < 8; ++i) {
        const sios::Pin& p = pins->inputs[i];
        if (!p.port) continue;
        const bool pressed = value & (1 << i);
        avr_raise_irq(avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ(p.port), p.bit), pressed ? 0 : 1);
    }
}

// PORTx and DDRx of each port letter, the same on both chips; read straight from the
// chip's memory, as the harness looks at the pins many times a millisecond.
bool SimulatedBoard::PinDrivesHigh(const sios::Pin& p) const {
    struct PortAddress {
        char port;
        uint16_t ddr, out;
    };
    static constexpr PortAddress kPorts[] = {
        {'A', 0x21, 0x22}, {'B', 0x24, 0x25}, {'C', 0x27, 0x28}, {'D', 0x2A, 0x2B}, {'H', 0x101, 0x102},
    };
    for (const auto& a : kPorts) {
        if (a.port != p.port) continue;
        const uint8_t mask = static_cast<uint8_t>(1u << p.bit);
        return (avr->data[a.ddr] & mask) && (avr->data[a.out] & mask);
    }
    return false;
}

uint8_t SimulatedBoard::OutputByte() const {
    uint8_t value = 0;
    for (int i = 0; i < 8; ++i)
        if (PinDrivesHigh(pins->outputs[i])) value |= static_cast<uint8_t>(1 << i);
    return value;
}

int SimulatedBoard::AnalogOutput(int channel) const {
    if (channel < 1 || channel > 2) return -1;
    const sios::PwmPin& out = pins->analogOutputs[channel - 1];
    if (!out.compareUnit) return -1;
    const uint8_t connected = out.compareUnit == 'A' ? (1 << 7) : (1 << 5);
    if (!(avr->data[kTccr2a] & connected)) return -1;
    return avr->data[out.compareUnit == 'A' ? kOcr2a : kOcr2b];
}

int SimulatedBoard::ControlPort() const {
    if (!pins->controlPort.port) return -1;
    return PinDrivesHigh(pins->controlPort) ? 1 : 0;
}

} // namespace kelvara::avr
