/*
 * Tests the byte transport beneath the box protocols: opening and closing a port, sending and
 * reading single bytes, and making and parsing definition strings such as "COM3:19200,N,8,2". The
 * fixture gives the device a scripted opener but opens nothing, so a test first adds the ports it
 * needs and then opens them itself. The order of the recorded calls is part of what is checked, as
 * are the cases where a failed open still leaves a port held.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "hardware/device.h"
#include "hardware/serial_definition.h"
#include "scripted_serial_port.h"

using namespace kelvara;
using kelvara::test::ScriptedSerialPortOpener;

namespace {

struct SerialTransport : ::testing::Test {
    FakeClock clock{1000, 1};
    // The opener comes before the device so that it is destroyed after any port the device still
    // holds.
    ScriptedSerialPortOpener ports{&clock};
    Device device{clock};
    SerialTransport() { device.SetSerialPortOpener(&ports); }
};

TEST_F(SerialTransport, OpenSetsUpThePortOnceAndRemembersItsNumber) {
    auto& com3 = ports.Port("COM3");
    // A kind set beforehand, to show that opening a port clears it.
    device.HardwareKind = hkSios;
    EXPECT_EQ(device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 3)), 1);
    EXPECT_EQ(ports.opened, std::vector<std::string>{"COM3"});
    // The double answers false to SetRts and SetDtr, yet the open returns 1, so their results do
    // not decide success.
    EXPECT_EQ(com3.calls, (std::vector<std::string>{"open", "clear", "apply COM3:19200,N,8,2", "timeouts",
                                                    "rts off", "dtr on"}));
    EXPECT_EQ(com3.timeouts.readIntervalMs, 200u);
    EXPECT_EQ(com3.timeouts.readTotalMultiplierMs, 10u);
    EXPECT_EQ(com3.timeouts.readTotalConstantMs, 200u);
    EXPECT_EQ(com3.timeouts.writeTotalMultiplierMs, 10u);
    EXPECT_EQ(com3.timeouts.writeTotalConstantMs, 20u);
    EXPECT_EQ(device.ActiveComPort(), 3);
    EXPECT_EQ(device.HardwareKind, hkNone);
    EXPECT_TRUE(com3.open);
}

TEST_F(SerialTransport, AMissingPortGivesZeroAndTheHeldPortIsClosedFirst) {
    auto& com1 = ports.Port("COM1");
    ASSERT_EQ(device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate9600, 1)), 1);
    device.HardwareKind = hkZelle;
    // COM2 was given no line, so its open fails; COM1 has been given up by then and is not
    // restored.
    EXPECT_EQ(device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate9600, 2)), 0);
    EXPECT_FALSE(com1.open);
    EXPECT_EQ(device.SerialHandle, nullptr);
    EXPECT_EQ(device.ActiveComPort(), 0);
    EXPECT_EQ(device.HardwareKind, hkNone);
}

TEST_F(SerialTransport, DefinitionsTooShortToNameAPortOpenNothing) {
    // The port name is the first four characters, so three or fewer are turned down before the
    // opener is asked.
    for (const char* d : {"", "COM", "X"}) {
        EXPECT_EQ(device.OpenSerialPort(d), 0) << d;
    }
    EXPECT_TRUE(ports.opened.empty());
}

struct SetUpFailure {
    bool refuseDefinition;
    bool refuseTimeouts;
};

class SerialSetUpFailure : public SerialTransport, public ::testing::WithParamInterface<SetUpFailure> {};

TEST_P(SerialSetUpFailure, GivesZeroButKeepsThePortHeldUntilClosed) {
    auto& com4 = ports.Port("COM4");
    com4.refuseDefinition = GetParam().refuseDefinition;
    com4.refuseTimeouts = GetParam().refuseTimeouts;
    EXPECT_EQ(device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 4)), 0);
    // Held and active differ here: the handle stays, but the port number is recorded only when
    // set-up succeeds.
    EXPECT_NE(device.SerialHandle, nullptr);
    EXPECT_TRUE(com4.open);
    EXPECT_EQ(device.ActiveComPort(), 0);
    EXPECT_EQ(device.HardwareKind, hkNone);
    // DTR and RTS are left alone after a failed set-up.
    EXPECT_EQ(std::count(com4.calls.begin(), com4.calls.end(), "dtr on"), 0);

    device.SendSerialByte(7); // a held port still carries bytes
    EXPECT_EQ(com4.sent, std::vector<int>{7});
    device.CloseHardware();
    EXPECT_FALSE(com4.open);
    EXPECT_EQ(device.SerialHandle, nullptr);
}

// One refusal at a time, so either step alone must be enough to fail the open.
INSTANTIATE_TEST_SUITE_P(Device, SerialSetUpFailure,
                         ::testing::Values(SetUpFailure{true, false}, SetUpFailure{false, true}));

TEST_F(SerialTransport, WithoutAPortSendAndReadReturnAtOnce) {
    // A wait has to consult the clock, so an unchanged value means that neither call waited.
    const auto readings = clock.Readings();
    device.SendSerialByte(60);
    EXPECT_EQ(device.ReadSerialByte(), -1);
    EXPECT_EQ(clock.Readings(), readings); // no 2 ms wait
}

TEST_F(SerialTransport, ASendSendsTheLowByteClearsErrorsFirstAndWaitsTwoMilliseconds) {
    auto& com2 = ports.Port("COM2");
    ASSERT_EQ(device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 2)), 1);
    com2.calls.clear();
    const uint32_t before = clock.Peek();
    device.SendSerialByte(300);
    EXPECT_GE(clock.Peek() - before, 2u);
    device.SendSerialByte(-1);
    // Only the low eight bits go out: 300 - 256 = 44, and -1 becomes 255.
    EXPECT_EQ(com2.sent, (std::vector<int>{44, 255}));
    EXPECT_GE(com2.sentAt[1] - com2.sentAt[0], 2u);
    EXPECT_EQ(com2.calls, (std::vector<std::string>{"clear", "send", "clear", "send"}));
}

TEST_F(SerialTransport, AReadGivesTheByteOrMinusOneWhenNoneCame) {
    auto& com1 = ports.Port("COM1");
    ASSERT_EQ(device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 1)), 1);
    com1.calls.clear();
    // 0 is a real byte and must not be taken for silence. The fourth read finds the queue empty
    // and gives -1 like the scripted one.
    com1.replies = {0, 255, -1};
    EXPECT_EQ(device.ReadSerialByte(), 0);
    EXPECT_EQ(device.ReadSerialByte(), 255);
    EXPECT_EQ(device.ReadSerialByte(), -1);
    EXPECT_EQ(device.ReadSerialByte(), -1);
    EXPECT_EQ(com1.calls, (std::vector<std::string>{"clear", "read", "clear", "read", "clear", "read", "clear",
                                                    "read"}));
}

struct DefinitionCase {
    const char* templateText;
    int port;
    const char* expected;
};

class SerialDefinitionFor : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(SerialDefinitionFor, PutsThePortDigitFourth) {
    const auto& c = GetParam();
    EXPECT_EQ(SerialDefinitionForPort(c.templateText, c.port), c.expected);
}

// The port takes exactly one character, so 10 and -1 give an empty string rather than a shifted or
// cut definition.
INSTANTIATE_TEST_SUITE_P(Device, SerialDefinitionFor,
                         ::testing::Values(DefinitionCase{kSerialTemplate19200, 3, "COM3:19200,N,8,2"},
                                           DefinitionCase{kSerialTemplate9600, 1, "COM1:9600,N,8,2"},
                                           DefinitionCase{kSerialTemplate9600, 4, "COM4:9600,N,8,2"},
                                           DefinitionCase{kSerialTemplate19200, 2, "COM2:19200,N,8,2"},
                                           DefinitionCase{kSerialTemplate19200, 10, ""},
                                           DefinitionCase{kSerialTemplate9600, -1, ""}));

struct ParseCase {
    const char* text;
    bool valid;
    uint32_t baud;
    char parity;
    int dataBits;
    int stopBits;
};

class SerialDefinitionParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SerialDefinitionParse, ReadsTheLineSettings) {
    const auto& c = GetParam();
    const auto s = ParseSerialDefinition(c.text);
    ASSERT_EQ(s.has_value(), c.valid) << c.text;
    // For the invalid rows the check above is the whole test; their zero fields are never
    // compared.
    if (!s) return;
    EXPECT_EQ(s->baudRate, c.baud);
    EXPECT_EQ(s->parity, c.parity);
    EXPECT_EQ(s->dataBits, c.dataBits);
    EXPECT_EQ(s->stopBits, c.stopBits);
}

// The parity letter may be lower case and comes back as a capital: e gives E. The rejected rows
// each spoil one thing: missing or surplus fields, a non-digit in the rate, a rate of 0, an
// unknown parity letter, 9 data bits or 3 stop bits.
INSTANTIATE_TEST_SUITE_P(Device, SerialDefinitionParse,
                         ::testing::Values(ParseCase{"COM2:9600,N,8,2", true, 9600, 'N', 8, 2},
                                           ParseCase{"COM3:19200,N,8,2", true, 19200, 'N', 8, 2},
                                           ParseCase{"COM1:1200,e,7,1", true, 1200, 'E', 7, 1},
                                           ParseCase{"COM1", false, 0, 0, 0, 0},
                                           ParseCase{"COM1:", false, 0, 0, 0, 0},
                                           ParseCase{"COM1:9600,N,8", false, 0, 0, 0, 0},
                                           ParseCase{"COM1:9600,N,8,2,x", false, 0, 0, 0, 0},
                                           ParseCase{"COM1:96x0,N,8,2", false, 0, 0, 0, 0},
                                           ParseCase{"COM1:0,N,8,2", false, 0, 0, 0, 0},
                                           ParseCase{"COM1:9600,Q,8,2", false, 0, 0, 0, 0},
                                           ParseCase{"COM1:9600,N,9,2", false, 0, 0, 0, 0},
                                           ParseCase{"COM1:9600,N,8,3", false, 0, 0, 0, 0}));

} // namespace
