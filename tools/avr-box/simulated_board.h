#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "firmware/arduino/pin_map.h"

struct avr_t;
struct avr_irq_t;

namespace kelvara::avr {

// The serial frame the firmware set its UART to.
struct UartFrame {
    uint32_t baudRate = 0; // 0 while the UART is off
    int dataBits = 8;
    char parity = 'N';
    int stopBits = 1;
};

// One Arduino board on simavr: the chip of the ELF at 16 MHz and 5 V, its UART as a
// byte line, its pins wired by the firmware's pin map.
class SimulatedBoard {
public:
    // Null with a reason when the file is no firmware for a chip with a pin map.
    static std::unique_ptr<SimulatedBoard> Load(const std::string& elfPath, std::string& error);
    ~SimulatedBoard();
    SimulatedBoard(const SimulatedBoard&) = delete;
    SimulatedBoard& operator=(const SimulatedBoard&) = delete;

    const sios::BoardPins& Pins() const { return *pins; }
    const std::string& Chip() const { return chip; }
    uint32_t Frequency() const;
    uint64_t Cycle() const;
    // Runs the chip until the cycle; false when its program stopped or crashed.
    bool RunUntil(uint64_t cycle);
    // Power off and on: the chip starts its program anew, the wiring stays.
    void Reset();

    UartFrame Frame() const;
    // Cycles one frame takes on the line at the firmware's setting.
    uint64_t FrameCycles() const;
    // A byte on the line towards the board, from now on; its frame follows the one before;
    // `garbled` when it was sent with another frame than the board's.
    void Receive(uint8_t byte, bool garbled);
    // Called with each byte the firmware puts into its UART, and the cycle it does.
    std::function<void(uint8_t byte, uint64_t cycle)> onSend;
    // Bytes towards the board not yet in its receiver.
    bool LineBusy() const { return !line.empty() || awaitingStopBit; }
    // The cycle at which the last byte towards the board was complete (stop bit).
    uint64_t LastReceivedEnd() const { return lastReceivedEnd; }

    // Input C (1..4) at the voltage of that many counts, 255 = 5 V.
    void SetAnalogCounts(int channel, int counts);
    // Bit i set: input i's button is pressed, its pin at GND; clear: the pin floats up.
    void SetInputByte(uint8_t value);
    // Bit i: output pin i drives high.
    uint8_t OutputByte() const;
    // The duty 0..255 of analog output C (1, 2), -1 where the board has none or its pin
    // is not driven by the PWM.
    int AnalogOutput(int channel) const;
    // 0 or 1, -1 where the board has no control-port pin.
    int ControlPort() const;

private:
    SimulatedBoard() = default;
    void ApplyWiring();
    void FeedLine();
    bool PinDrivesHigh(const sios::Pin& p) const;
    static void OnUartOutput(avr_irq_t* irq, uint32_t value, void* param);

    ::avr_t* avr = nullptr;
    const sios::BoardPins* pins = nullptr;
    std::string chip;
    uint8_t externalInterrupts = 0;
    int analogCounts[4] = {0, 0, 0, 0};
    uint8_t inputByte = 0;
    struct LineByte {
        uint16_t value;
    };
    std::deque<LineByte> line;
    uint64_t nextFeedCycle = 0;
    uint64_t lastReceivedEnd = 0;
    bool awaitingStopBit = false;
};

} // namespace kelvara::avr
