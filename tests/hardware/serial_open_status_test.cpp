/*
 * Runs a Device against a scripted serial port opener and compares its status-returning calls with
 * the older ones that answer 0 or -1. The first test takes four ways an open can go and gathers
 * the reason texts in a set, so two failures sharing a text would shrink it. The second starts
 * without a port, opens one, then reads through a script of a byte, a gap and a byte.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hardware/device.h"
#include "hardware/serial_definition.h"
#include "scripted_serial_port.h"

using namespace kelvara;
using kelvara::test::ScriptedSerialPortOpener;

namespace {

// Each way an open fails has its own reason; OpenSerialPort itself still answers 0.
TEST(SerialOpenStatus, OpeningAPortTellsWhyItFailed) {
    struct Case {
        const char* name;
        bool present, refuseDefinition, refuseTimeouts;
        bool held;
    };
    const Case cases[] = {
        {"absent", false, false, false, false},
        {"settings refused", true, true, false, true},
        {"time-outs refused", true, false, true, true},
        {"opens", true, false, false, true},
    };
    std::set<std::string> reasons;
    for (const auto& c : cases) {
        FakeClock clock{0, 1};
        ScriptedSerialPortOpener ports{&clock};
        // The absent case never names COM2 to the opener, which is what sets it apart from the
        // other three.
        if (c.present) {
            ports.Port("COM2").refuseDefinition = c.refuseDefinition;
            ports.Port("COM2").refuseTimeouts = c.refuseTimeouts;
        }
        Device device{clock};
        device.SetSerialPortOpener(&ports);
        const std::string definition = SerialDefinitionForPort(kSerialTemplate9600, 2);
        const Status s = device.TryOpenSerialPort(definition);
        const bool opens = !c.refuseDefinition && !c.refuseTimeouts && c.present;
        EXPECT_EQ(s.ok(), opens) << c.name;
        // A port that refused its settings or time-outs is still held, so a non-null handle does
        // not prove that the open succeeded.
        EXPECT_EQ(device.SerialHandle != nullptr, c.held) << c.name;
        reasons.insert(s.reason());
        EXPECT_EQ(device.OpenSerialPort(definition), opens ? 1 : 0) << c.name;
    }
    EXPECT_EQ(reasons.size(), 4u); // three reasons and the empty one of success
}

TEST(SerialOpenStatus, AReadWithoutAByteFailsWhereTheOperationAnswersMinusOne) {
    FakeClock clock{0, 1};
    ScriptedSerialPortOpener ports{&clock};
    ports.Port("COM1").replies = {0x0A, -1, 0xFF};
    Device device{clock};
    device.SetSerialPortOpener(&ports);
    EXPECT_FALSE(device.TryReadSerialByte()); // no port held yet
    EXPECT_FALSE(device.TrySendSerialByte(1));
    ASSERT_TRUE(device.TryOpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 1)));
    EXPECT_TRUE(device.TrySendSerialByte(1));
    const auto first = device.TryReadSerialByte();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, 0x0A);
    EXPECT_FALSE(device.TryReadSerialByte());
    // 0xFF has to arrive as 255, not as the -1 that means no byte.
    EXPECT_EQ(device.ReadSerialByte(), 255);
    EXPECT_EQ(device.ReadSerialByte(), -1);
}

} // namespace
