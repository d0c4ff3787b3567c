/*
 * Turns the serial bytes into actions one at a time, without touching any hardware. A command that
 * carries a value is held in `pending` until the next call brings the value; other bytes are
 * decided at once.
 */
#include "sios_protocol.h"

namespace sios {

namespace {

bool TakesValue(uint8_t command) {
    return command == kOutputsCommand || command == kControlPortCommand ||
           command == kFirstAnalogOutputCommand || command == kFirstAnalogOutputCommand + 1;
}

Action Make(Action::Kind kind, uint8_t channel = 0, uint8_t value = 0) {
    Action a;
    a.kind = kind;
    a.channel = channel;
    a.value = value;
    return a;
}

} // namespace

Action CommandReader::Receive(uint8_t byte, uint16_t nowMs) {
    // The cast keeps the difference right when the count wraps: from 65530 to 20 it is 26 ms.
    if (pending != 0 && static_cast<uint16_t>(nowMs - pendingSinceMs) > kValueTimeoutMs) pending = 0;
    // The value is taken as it comes, even when it equals a command code.
    if (pending != 0) {
        const uint8_t command = pending;
        pending = 0;
        if (command == kOutputsCommand) return Make(Action::SetOutputs, 0, byte);
        if (command == kControlPortCommand) return Make(Action::ControlPort, 0, byte);
        // Command 65 gives channel 65 − 64 + 1 = 2.
        return Make(Action::AnalogOutput, static_cast<uint8_t>(command - kFirstAnalogOutputCommand + 1), byte);
    }
    if (TakesValue(byte)) {
        pending = byte;
        pendingSinceMs = nowMs;
        return Make(Action::None);
    }
    if (byte == kRecognitionByte) return Make(Action::Reply, 0, kRecognitionReply);
    if (byte == kInputsCommand) return Make(Action::ReadInputs);
    if (byte >= kFirstAnalogCommand && byte < kFirstAnalogCommand + 4)
        return Make(Action::ReadAnalog, static_cast<uint8_t>(byte - kFirstAnalogCommand + 1));
    return Make(Action::None);
}

} // namespace sios
