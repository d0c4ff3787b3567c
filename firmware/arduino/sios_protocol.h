#pragma once
// The SIOS command set as the firmware reads it, byte by byte. Plain C++ without the
// AVR's headers, so that the host's tests and fuzzer run the very code the board runs.
#include <stdint.h>

namespace sios {

// What the board must do for the bytes received so far.
struct Action {
    enum Kind : uint8_t {
        None,         // nothing yet, or a byte the box does not know
        Reply,        // send `value`
        ReadAnalog,   // send the count of input `channel` (1..4 for A..D)
        ReadInputs,   // send the input byte
        SetOutputs,   // the eight outputs become `value`
        AnalogOutput, // analog output `channel` (1 or 2) becomes `value`
        ControlPort,  // the control port becomes `value`
    };
    Kind kind;
    uint8_t channel;
    uint8_t value;
};

constexpr uint8_t kRecognitionByte = 1;
constexpr uint8_t kRecognitionReply = 10;
constexpr uint8_t kFirstAnalogCommand = 48; // 48..51: inputs A..D
constexpr uint8_t kInputsCommand = 32;
constexpr uint8_t kOutputsCommand = 16;
constexpr uint8_t kFirstAnalogOutputCommand = 64; // 64, 65: outputs A and B
constexpr uint8_t kControlPortCommand = 14;

// A command whose value byte has not come within this time is dropped: the PC sends
// both bytes within a few milliseconds, and a probe for another box kind that left half
// a command must not turn its next byte into a value.
constexpr uint16_t kValueTimeoutMs = 100;

class CommandReader {
public:
    // One received byte at the board's millisecond count `nowMs` (wrapping).
    Action Receive(uint8_t byte, uint16_t nowMs);
    // The command waiting for its value byte, 0 when none.
    uint8_t Pending() const { return pending; }

private:
    uint8_t pending = 0;
    uint16_t pendingSinceMs = 0;
};

} // namespace sios
