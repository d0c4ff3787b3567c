// Arbitrary bytes at the Arduino firmware's command reader, built for the host from the
// same source as the board's: each input byte pair is a pause in milliseconds and a byte
// on the line. Whatever came before, the reader's actions stay within the command set,
// a value byte is taken as it came, and after a pause longer than the value time-out
// the recognition byte is answered again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sios_protocol.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const sios::Action& a, uint8_t byte) {
    using K = sios::Action::Kind;
    switch (a.kind) {
    case K::None: break;
    case K::Reply: Require(byte == sios::kRecognitionByte && a.value == sios::kRecognitionReply); break;
    case K::ReadAnalog: Require(a.channel >= 1 && a.channel <= 4 && byte == sios::kFirstAnalogCommand + a.channel - 1); break;
    case K::ReadInputs: Require(byte == sios::kInputsCommand); break;
    case K::SetOutputs:
    case K::ControlPort: Require(a.value == byte); break;
    case K::AnalogOutput: Require(a.value == byte && (a.channel == 1 || a.channel == 2)); break;
    default: Require(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sios::CommandReader reader;
    uint16_t now = 0;
    for (size_t i = 0; i + 1 < size; i += 2) {
        now = static_cast<uint16_t>(now + data[i]);
        const uint8_t pendingBefore = reader.Pending();
        const sios::Action a = reader.Receive(data[i + 1], now);
        Check(a, data[i + 1]);
        // A waiting command ends with the next byte, as its value or dropped.
        Require(pendingBefore == 0 || reader.Pending() == 0 || a.kind == sios::Action::None);
        const uint8_t p = reader.Pending();
        Require(p == 0 || p == sios::kOutputsCommand || p == sios::kControlPortCommand ||
                p == sios::kFirstAnalogOutputCommand || p == sios::kFirstAnalogOutputCommand + 1);
    }
    now = static_cast<uint16_t>(now + sios::kValueTimeoutMs + 1);
    const sios::Action a = reader.Receive(sios::kRecognitionByte, now);
    Require(a.kind == sios::Action::Reply && a.value == sios::kRecognitionReply);
    return 0;
}
