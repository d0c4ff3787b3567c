/*
 * Pins the byte protocol of the serial boxes: what a Device operation sends for a given
 * HardwareKind and how it turns the reply into a result. SerialBox opens a scripted COM1 and then
 * sets the kind, a table row supplies the operation and the replies, and SerialExchange compares
 * result, bytes sent and number of reads. Further tests cover the stored output value, the
 * RS-Box's slower timing and reads with no port held.
 */
#include <functional>

#include <gtest/gtest.h>

#include "hardware/device.h"
#include "hardware/serial_definition.h"
#include "scripted_serial_port.h"

using namespace kelvara;
using kelvara::test::ScriptedLine;
using kelvara::test::ScriptedSerialPortOpener;

namespace {

// A box of the given kind on a held COM1.
struct SerialBox {
    // Order matters: the opener and the device refer to the clock, and the device, destroyed
    // before both, may hold a port that writes to a line in the opener.
    FakeClock clock{0, 1};
    ScriptedSerialPortOpener ports{&clock};
    Device device{clock};
    // Asking for the line makes COM1 exist, so it has to happen before the open in the constructor
    // body.
    ScriptedLine& line = ports.Port("COM1");
    explicit SerialBox(int32_t kind) {
        device.SetSerialPortOpener(&ports);
        device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 1));
        // Set after the open, because opening a port resets the kind to hkNone.
        device.HardwareKind = kind;
        line.calls.clear();
    }
};

// Outside the bytes 0 to 255 and the special answer -1, so it cannot be mistaken for a read
// result.
constexpr int kNoResult = 1000; // the operation returns nothing

struct Exchange {
    const char* name;
    int32_t kind;
    std::function<int(Device&)> operation;
    std::vector<int> replies;
    std::vector<int> sent;
    int result;
};

// googletest finds this by overload and shows the name in failure messages instead of raw bytes.
void PrintTo(const Exchange& e, std::ostream* os) { *os << e.name; }

// The write operations return nothing, so these wrappers supply the marker the table compares
// with.
int Write(Device& d, int v) {
    d.WriteDigitalOutputs(v);
    return kNoResult;
}
int WriteAnalog(Device& d, int c, int v) {
    d.WriteAnalogOutput(c, v);
    return kNoResult;
}
int WritePort(Device& d, int v) {
    d.WriteControlPort(v);
    return kNoResult;
}
auto Analog(int c) {
    return [c](Device& d) { return d.ReadAnalogInput(c); };
}
auto Out(int v) {
    return [v](Device& d) { return Write(d, v); };
}
auto AnalogOut(int c, int v) {
    return [c, v](Device& d) { return WriteAnalog(d, c, v); };
}
auto ControlOut(int v) {
    return [v](Device& d) { return WritePort(d, v); };
}
int Inputs(Device& d) { return d.ReadDigitalInputs(); }
int Start(Device& d) { return d.ReadStartButton(); }
int Port(Device& d) { return d.ReadControlPort(); }

// Bit 7 of channel A serves as start button and control port on several kinds: 200 has it set and
// gives 128, 127 gives 0, and a silent -1 has its bits all set, hence 128. Outputs keep the low
// byte, so 300 goes out as 44. The Zelle uses the high half: 10 becomes 10 * 16 + 15 = 175, 0xF3
// becomes 3 * 16 + 15 = 63, and a reply of 0xA5 reads as 10. The RS-Box sequence has three
// replies, the second for channel 2 and the third for channel 1.
const Exchange kExchanges[] = {
    // CompuLAB on a serial port
    {"CompuLabAnalogA", hkCompuLabCom, Analog(1), {123}, {60}, 123},
    {"CompuLabAnalogB", hkCompuLabCom, Analog(2), {45}, {58}, 45},
    {"CompuLabChannel3IsChannel2", hkCompuLabCom, Analog(3), {46}, {58}, 46},
    {"CompuLabSilent", hkCompuLabCom, Analog(1), {}, {60}, -1},
    {"CompuLabInputs", hkCompuLabCom, Inputs, {0x81}, {211}, 0x81},
    {"CompuLabOutputs", hkCompuLabCom, Out(5), {}, {81, 5}, kNoResult},
    {"CompuLabNoAnalogOutputs", hkCompuLabCom, AnalogOut(1, 9), {}, {}, kNoResult},
    {"CompuLabControlPort", hkCompuLabCom, ControlOut(1), {}, {14, 1}, kNoResult},
    {"CompuLabStartIsBit7OfA", hkCompuLabCom, Start, {200}, {60}, 128},
    {"CompuLabPortIsBit7OfA", hkCompuLabCom, Port, {127}, {60}, 0},
    {"CompuLabSilentStartReadsPressed", hkCompuLabCom, Start, {}, {60}, 128},
    // SIOS and C-Control
    {"SiosAnalogA", hkSios, Analog(1), {1}, {48}, 1},
    {"SiosAnalogD", hkSios, Analog(4), {250}, {51}, 250},
    {"SiosInputs", hkSios, Inputs, {7}, {32}, 7},
    {"SiosOutputs", hkSios, Out(0xA5), {}, {16, 0xA5}, kNoResult},
    {"SiosOutputsLowByte", hkSios, Out(300), {}, {16, 44}, kNoResult},
    {"SiosAnalogOutA", hkSios, AnalogOut(1, 7), {}, {64, 7}, kNoResult},
    {"SiosAnalogOutB", hkSios, AnalogOut(2, 200), {}, {65, 200}, kNoResult},
    {"SiosControlPortNegative", hkSios, ControlOut(-3), {}, {14, 0}, kNoResult},
    {"SiosStartIsBit7OfA", hkSios, Start, {130}, {48}, 128},
    {"CControlAnalogC", hkCControl, Analog(3), {99}, {50}, 99},
    {"CControlInputs", hkCControl, Inputs, {3}, {32}, 3},
    {"CControlOutputs", hkCControl, Out(9), {}, {16, 9}, kNoResult},
    {"CControlAnalogOutB", hkCControl, AnalogOut(2, 17), {}, {65, 17}, kNoResult},
    {"CControlPortIsBit7OfA", hkCControl, Port, {128}, {48}, 128},
    // Zelle
    {"ZelleAnalogB", hkZelle, Analog(2), {77}, {7, 2}, 77},
    {"ZelleAnalogSilent", hkZelle, Analog(1), {}, {7, 1}, -1},
    {"ZelleInputsHighHalf", hkZelle, Inputs, {0xA5}, {12}, 10},
    {"ZelleInputsSilentReadZero", hkZelle, Inputs, {}, {12}, 0},
    {"ZelleOutputsZero", hkZelle, Out(0), {}, {11, 15}, kNoResult},
    {"ZelleOutputsTen", hkZelle, Out(10), {}, {11, 175}, kNoResult},
    {"ZelleOutputsOnlyLowFourBits", hkZelle, Out(0xF3), {}, {11, 63}, kNoResult},
    {"ZelleNoAnalogOutputs", hkZelle, AnalogOut(1, 9), {}, {}, kNoResult},
    {"ZelleControlPortWrite", hkZelle, ControlOut(1), {}, {14, 1}, kNoResult},
    {"ZelleStartReplyZeroIsPressed", hkZelle, Start, {0}, {13}, 1},
    {"ZelleStartReplyOneIsReleased", hkZelle, Start, {1}, {13}, 0},
    {"ZelleStartReplySevenIsReleased", hkZelle, Start, {7}, {13}, 0},
    {"ZelleStartSilentIsTwo", hkZelle, Start, {}, {13}, 2},
    {"ZelleControlPortHigh", hkZelle, Port, {1}, {15}, 1},
    {"ZelleControlPortValue", hkZelle, Port, {5}, {15}, 5},
    {"ZelleControlPortSilentIsLow", hkZelle, Port, {}, {15}, 0},
    // RS-Box
    {"RsBoxAnalogA", hkRsBox, Analog(1), {9, 22, 33}, {176, 210, 210, 210}, 33},
    {"RsBoxAnalogB", hkRsBox, Analog(2), {9, 22, 33}, {176, 210, 210, 210}, 22},
    {"RsBoxAnalogAMissingLastReply", hkRsBox, Analog(1), {9, 22}, {176, 210, 210, 210}, -1},
    {"RsBoxAnalogBDespiteMissingLastReply", hkRsBox, Analog(2), {9, 22}, {176, 210, 210, 210}, 22},
    {"RsBoxAnalogBDespiteMissingFirstReply", hkRsBox, Analog(2), {-1, 22, 33}, {176, 210, 210, 210}, 22},
    {"RsBoxChannel3SendsNothing", hkRsBox, Analog(3), {5}, {}, 0},
    {"RsBoxInputs", hkRsBox, Inputs, {0x40}, {211}, 0x40},
    {"RsBoxOutputs", hkRsBox, Out(6), {}, {81, 6}, kNoResult},
    {"RsBoxNoAnalogOutputs", hkRsBox, AnalogOut(2, 9), {}, {}, kNoResult},
    {"RsBoxStartIsBit7OfA", hkRsBox, Start, {1, 2, 200}, {176, 210, 210, 210}, 128},
    // Camface
    {"CamfaceAnalogA", hkCamface, Analog(1), {11}, {48}, 11},
    {"CamfaceAnalogB", hkCamface, Analog(2), {12}, {50}, 12},
    {"CamfaceChannel4IsChannel2", hkCamface, Analog(4), {13}, {50}, 13},
    {"CamfaceInputs", hkCamface, Inputs, {255}, {64}, 255},
    {"CamfaceOutputs", hkCamface, Out(128), {}, {72, 128}, kNoResult},
    {"CamfaceAnalogOutA", hkCamface, AnalogOut(1, 7), {}, {58, 7}, kNoResult},
    {"CamfaceAnalogOutB", hkCamface, AnalogOut(2, 7), {}, {60, 7}, kNoResult},
    {"CamfaceAnalogOut3SendsNothing", hkCamface, AnalogOut(3, 7), {}, {}, kNoResult},
    {"CamfaceStartIsBit7OfA", hkCamface, Start, {129}, {48}, 128},
    // a CompuLAB on USB still sends the control port through a held serial port
    {"UsbControlPortThroughHeldPort", hkCompuLabUsb, ControlOut(1), {}, {14, 1}, kNoResult},
    {"SimulationControlPortSendsNothing", hkNone, ControlOut(1), {}, {}, kNoResult},
};

class SerialExchange : public ::testing::TestWithParam<Exchange> {};

TEST_P(SerialExchange, SendsTheCommandBytesAndDecodesTheReply) {
    const auto& e = GetParam();
    SerialBox box(e.kind);
    // Loaded after the box has opened its port; the open reads nothing, so the first reply goes to
    // the operation.
    box.line.replies.assign(e.replies.begin(), e.replies.end());
    EXPECT_EQ(e.operation(box.device), e.result);
    EXPECT_EQ(box.line.sent, e.sent);
    // One read per answered command; the RS-Box reads all three replies of its sequence.
    const bool rsBoxSequence = e.kind == hkRsBox && e.sent.size() == 4;
    // Writes and unsent commands read nothing: RsBoxChannel3SendsNothing returns 0 with its reply
    // left in the queue. RsBoxInputs sends one byte and reads once, so the kind alone does not
    // decide the count.
    const int reads = e.result == kNoResult || e.sent.empty() ? 0 : rsBoxSequence ? 3 : 1;
    EXPECT_EQ(box.line.reads, reads);
}

INSTANTIATE_TEST_SUITE_P(Device, SerialExchange, ::testing::ValuesIn(kExchanges),
                         [](const auto& info) { return std::string(info.param.name); });

class SerialOutputs : public ::testing::TestWithParam<int32_t> {};

TEST_P(SerialOutputs, KeepTheLogicalValueForEveryKind) {
    SerialBox box(GetParam());
    box.device.WriteDigitalOutputs(5);
    EXPECT_EQ(box.device.GetDigitalOutputs(), 5);
    // The stored value is not cut to what the box receives: a SIOS is sent 44 for 300, yet 300 is
    // read back.
    box.device.WriteDigitalOutputs(300);
    EXPECT_EQ(box.device.GetDigitalOutputs(), 300);
}

INSTANTIATE_TEST_SUITE_P(Device, SerialOutputs,
                         ::testing::Values(hkCompuLabCom, hkSios, hkCControl, hkZelle, hkRsBox, hkCamface));

TEST(SerialRsBox, WaitsAMillisecondMoreAfterEachByteOfItsAnalogSequence) {
    SerialBox rs(hkRsBox);
    // Nothing is scripted, so the reads are silent; the four bytes still go out, giving three gaps
    // to compare.
    rs.device.ReadAnalogInput(1);
    SerialBox sios(hkSios);
    // A two-byte command of another kind supplies the ordinary gap, so the test does not depend on
    // an absolute figure.
    sios.device.WriteAnalogOutput(1, 7);
    const uint32_t plainGap = sios.line.sentAt[1] - sios.line.sentAt[0];
    for (size_t i = 1; i < rs.line.sentAt.size(); ++i)
        EXPECT_GT(rs.line.sentAt[i] - rs.line.sentAt[i - 1], plainGap) << i;
}

TEST(SerialKinds, WithNoPortHeldEveryReadIsMinusOneExceptTheZellesInputs) {
    for (int32_t kind : {hkCompuLabCom, hkSios, hkCControl, hkZelle, hkRsBox, hkCamface}) {
        FakeClock clock(0, 1);
        Device d(clock);
        // Set directly, with no opener and no open, so the kind is known while no port is held.
        d.HardwareKind = kind;
        EXPECT_EQ(d.ReadAnalogInput(1), -1) << kind;
        EXPECT_EQ(d.ReadDigitalInputs(), kind == hkZelle ? 0 : -1) << kind;
    }
}

} // namespace
