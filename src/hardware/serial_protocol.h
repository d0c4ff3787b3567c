#pragma once
#include <cstdint>

namespace kelvara {

// How a serial box is asked for an analog input c.
enum class AnalogReadForm : uint8_t {
    FirstOrOther,       // c = 1: first command, any other c: other command
    ChannelPlusOffset,  // the command c + offset
    CommandThenChannel, // the command, then c
    RsBoxSequence,      // 176 and three 210s, for c = 1 and 2 only
};

enum class AnalogWriteForm : uint8_t {
    None,
    ChannelPlusOffset, // the command c + offset, then the value
    FirstOrSecond,     // c = 1 or 2: its command, then the value; other c: nothing
};

// The Zelle carries four outputs in the high half of its byte and its four inputs in
// the high half of the reply; every other box sends the byte as it is.
enum class NibbleCoding : uint8_t { Plain, Zelle };

// The command bytes of one serial box kind, held in its row of the box kinds.
struct SerialProtocol {
    AnalogReadForm analogRead;
    uint8_t analogFirst;  // FirstOrOther: channel 1; CommandThenChannel: the command
    uint8_t analogOther;  // FirstOrOther: other channels
    uint8_t analogOffset; // ChannelPlusOffset
    uint8_t digitalInputCommand;
    uint8_t digitalOutputCommand;
    NibbleCoding coding;
    AnalogWriteForm analogWrite;
    uint8_t analogOutFirst;  // FirstOrSecond: channel 1; ChannelPlusOffset: the offset
    uint8_t analogOutSecond; // FirstOrSecond: channel 2
    uint8_t startButtonCommand; // 0: the start button is bit 7 of input A
    uint8_t controlPortCommand; // 0: the control port is bit 7 of input A
};

// The row of a serial kind, or null for hkNone, hkCompuLabUsb and unknown codes.
const SerialProtocol* FindSerialProtocol(int32_t kind);

} // namespace kelvara
