/*
 * Pins down the USB exchange of Device with a CompuLAB box, using a scripted driver that records
 * requests and plays back replies. A digital read or write is one transfer, and an analog read is
 * a set-up request followed by a transfer; the tests check the bytes sent, the decoding of the
 * reply and what a failure does to HardwareKind. A failed control request drops the kind, but a
 * failed transfer or a bad reply leaves it. Requests pile up in the driver, so a test that counts
 * them clears the list after any earlier exchange.
 */
#include <gtest/gtest.h>

#include "doubles/fake_clock.h"
#include "hardware/device.h"
#include "hardware/scripted_usb_driver.h"

using namespace kelvara;
using kelvara::test::ScriptedUsbDriver;

namespace {

// Has the same shape as the bytes of UsbControlRequest: 23, the two arguments, then 0.
constexpr UsbRequestBytes kSetup{23, 52, 128, 0};

// A device talking to CompuLAB number 1 on the scripted driver.
struct UsbFixture : ::testing::Test {
    FakeClock clock;
    Device device{clock};
    ScriptedUsbDriver usb;

    // The tests rely on the device's preset UsbDevicePath naming box 1, since only that one is
    // plugged in here.
    UsbFixture() {
        device.SetUsbDriver(usb);
        device.HardwareKind = hkCompuLabUsb;
        usb.Plug(1);
    }
};

struct ReplyCase {
    const char* what;
    UsbReplyBytes reply;
    int inputByte, a, b;
};

// Takes WithParamInterface and not TestWithParam, since UsbFixture already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class UsbReplyDecoding : public UsbFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(UsbReplyDecoding, GivesTheInputByteAndBothAnalogInputs) {
    const auto& c = GetParam();
    // This reply serves each of the following transfers, so all three reads decode the same bytes.
    usb.reply = c.reply;
    EXPECT_EQ(device.ReadDigitalInputs(), c.inputByte);
    EXPECT_EQ(device.ReadAnalogInput(1), c.a);
    EXPECT_EQ(device.ReadAnalogInput(2), c.b);
    EXPECT_EQ(device.HardwareKind, hkCompuLabUsb);
}

// The expected values fit A = r2 + (r4 % 16) / 4 and B = r3 + (r4 / 15) / 4, rounded to the
// nearest whole number. In the first case r4 is 55: A is 100 + 7 / 4 = 101.75, so 102, and B is
// 200 + 3 / 4 = 200.75, so 201. The results may exceed a byte, as 259 shows.
INSTANTIATE_TEST_SUITE_P(
    Usb, UsbReplyDecoding,
    ::testing::Values(ReplyCase{"example", {'B', 90, 100, 200, 55, 0, 0, 0}, 90, 102, 201},
                      ReplyCase{"all high", {'B', 0, 255, 255, 255, 0, 0, 0}, 0, 259, 259},
                      ReplyCase{"zero", {'B', 0, 0, 0, 0, 9, 9, 9}, 0, 0, 0},
                      // r4 = 240: A's sum gets 0, B's sum 16
                      ReplyCase{"r4 240", {'B', 1, 10, 10, 240, 0, 0, 0}, 1, 10, 14},
                      // r4 = 15: A's sum gets 15, B's sum 1
                      ReplyCase{"r4 15", {'B', 2, 10, 10, 15, 0, 0, 0}, 2, 14, 10},
                      // B's term is the largest here: 255 / 15 = 17
                      ReplyCase{"r4 255", {'B', 255, 0, 0, 255, 0, 0, 0}, 255, 4, 4},
                      // 239 / 15 = 15, where a shift by 4 would give 14
                      ReplyCase{"r4 239", {'B', 0, 0, 0, 239, 0, 0, 0}, 0, 4, 4},
                      ReplyCase{"bytes 5 to 7 ignored", {'B', 7, 50, 60, 0, 255, 255, 255}, 7, 50, 60}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest allows only letters, digits and underscores in these names, so "r4 240"
        // becomes "r4_240". Two cases must not end up with the same name.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(UsbFixture, AnalogReadSendsTheSetUpRequestThenATransferWithTheOutputs) {
    // Set directly, since WriteDigitalOutputs would add a request of its own. A transfer has one
    // byte for the outputs: 300 goes out as 300 - 256 = 44.
    device.LastOutputByte = 300;
    device.ReadAnalogInput(1);
    ASSERT_EQ(usb.requests.size(), 2u);
    EXPECT_EQ(usb.requests[0].code, 4u);
    EXPECT_EQ(usb.requests[0].bytes, kSetup);
    EXPECT_EQ(usb.requests[1].code, 8u);
    EXPECT_EQ(usb.requests[1].bytes, (UsbRequestBytes{6, 44, 0, 0}));
    // each request opens the device path and closes it again
    EXPECT_EQ(usb.opened, (std::vector<std::string>{device.UsbDevicePath, device.UsbDevicePath}));
    EXPECT_EQ(usb.openHandles, 0);
}

TEST_F(UsbFixture, DigitalReadIsOneTransferCarryingTheOutputs) {
    device.WriteDigitalOutputs(5);
    // Drops the request made by the write, so that only the read is counted.
    usb.requests.clear();
    device.ReadDigitalInputs();
    ASSERT_EQ(usb.requests.size(), 1u);
    EXPECT_EQ(usb.requests[0].code, 8u);
    EXPECT_EQ(usb.requests[0].bytes, (UsbRequestBytes{6, 5, 0, 0}));
}

TEST_F(UsbFixture, OtherChannelsReadZeroAfterTheFullExchange) {
    usb.reply = {'B', 90, 100, 200, 55, 0, 0, 0};
    // Channels without an input here, valid or not, give 0 and not -1, yet they cost the same two
    // requests as a real one.
    for (int channel : {3, 4, 0, 5, -1}) {
        usb.requests.clear();
        EXPECT_EQ(device.ReadAnalogInput(channel), 0) << channel;
        EXPECT_EQ(usb.requests.size(), 2u) << channel;
    }
}

TEST_F(UsbFixture, AReplyWithoutTheMarkReadsAsNoAnswerOnEveryChannel) {
    // The mark is compared exactly: a lower-case b and the neighbours of 'B' are refused too.
    for (uint8_t first : {uint8_t{0}, uint8_t{'A'}, uint8_t{'b'}, uint8_t{'C'}, uint8_t{255}}) {
        usb.reply = {first, 90, 100, 200, 55, 0, 0, 0};
        EXPECT_EQ(device.ReadDigitalInputs(), -1) << int(first);
        for (int channel = 1; channel <= 4; ++channel) EXPECT_EQ(device.ReadAnalogInput(channel), -1) << int(first);
    }
    // a bad reply is not a failed request: the box is still taken
    EXPECT_EQ(device.HardwareKind, hkCompuLabUsb);
}

TEST_F(UsbFixture, UnpluggedBoxFailsTheSetUpDropsTheKindAndTheReadGivesMinusOne) {
    usb.UnplugAll();
    EXPECT_EQ(device.ReadAnalogInput(1), -1);
    EXPECT_EQ(device.HardwareKind, hkNone);
    // the read still tried its transfer
    EXPECT_EQ(usb.opened.size(), 2u);
}

TEST_F(UsbFixture, FailedSetUpStillLetsTheReadReturnWhatItsTransferGives) {
    // The script is used up one entry per request, and an empty entry makes that request fail.
    // Here the set-up fails and drops the kind, then the transfer succeeds and A reads 100 + 0 =
    // 100.
    usb.script = {std::nullopt, UsbReplyBytes{'B', 0, 100, 0, 0, 0, 0, 0}};
    EXPECT_EQ(device.ReadAnalogInput(1), 100);
    EXPECT_EQ(device.HardwareKind, hkNone);
}

TEST_F(UsbFixture, FailedTransferGivesMinusOneAndLeavesTheKind) {
    // A digital read has no set-up request, so the single failure hits the transfer itself, which
    // does not touch the kind.
    usb.script = {std::nullopt};
    EXPECT_EQ(device.ReadDigitalInputs(), -1);
    EXPECT_EQ(device.HardwareKind, hkCompuLabUsb);
}

TEST_F(UsbFixture, WriteSendsTheLowByteAndStoresTheWholeValue) {
    device.WriteDigitalOutputs(300);
    ASSERT_EQ(usb.requests.size(), 1u);
    EXPECT_EQ(usb.requests[0].code, 8u);
    EXPECT_EQ(usb.requests[0].bytes, (UsbRequestBytes{6, 44, 0, 0}));
    EXPECT_EQ(device.GetDigitalOutputs(), 300);
}

TEST_F(UsbFixture, WriteToAGoneBoxIsLostWithoutNotice) {
    usb.UnplugAll();
    device.WriteDigitalOutputs(9);
    // The value is stored even though it never reached the box, so the stored outputs are no proof
    // of the real ones.
    EXPECT_EQ(device.GetDigitalOutputs(), 9);
    EXPECT_EQ(device.HardwareKind, hkCompuLabUsb);
}

TEST_F(UsbFixture, FailedControlRequestDropsOnlyTheKind) {
    device.UsbDevicePath = ScriptedUsbDriver::PathOf(3); // not present
    device.SetActiveComPort(2);
    device.LastOutputByte = 7;
    EXPECT_FALSE(device.UsbSetupRequest());
    EXPECT_EQ(device.HardwareKind, hkNone);
    EXPECT_EQ(device.ActiveComPort(), 2);
    EXPECT_EQ(device.UsbDevicePath, ScriptedUsbDriver::PathOf(3));
    EXPECT_EQ(device.GetDigitalOutputs(), 7);
}

TEST_F(UsbFixture, ControlRequestCarriesItsTwoBytes) {
    // The second argument is cut to its low byte: 258 - 256 = 2.
    EXPECT_TRUE(device.UsbControlRequest(1, 258));
    ASSERT_EQ(usb.requests.size(), 1u);
    EXPECT_EQ(usb.requests[0].code, 4u);
    EXPECT_EQ(usb.requests[0].bytes, (UsbRequestBytes{23, 1, 2, 0}));
}

TEST_F(UsbFixture, TransferGivesTheReplyOrNone) {
    usb.reply = {'B', 1, 2, 3, 4, 5, 6, 7};
    // The eight bytes come back undecoded; mark and inputs are left to the read methods.
    const auto reply = device.UsbTransfer(0);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, usb.reply);
    usb.UnplugAll();
    EXPECT_FALSE(device.UsbTransfer(0));
}

TEST_F(UsbFixture, AnalogOutputsAndControlPortMakeNoUsbRequest) {
    device.WriteAnalogOutput(1, 100);
    device.WriteControlPort(1);
    EXPECT_TRUE(usb.opened.empty());
    EXPECT_EQ(device.HardwareKind, hkCompuLabUsb);
}

// Both reads mask the decoded A with 128, so 50 gives 0 and 200 gives 128. Without an answer A is
// -1, which has all bits set, and the mask gives 128 again.
TEST_F(UsbFixture, StartButtonAndControlPortAreBitSevenOfInputA) {
    usb.reply = {'B', 0, 50, 0, 0, 0, 0, 0}; // A = 50
    EXPECT_EQ(device.ReadStartButton(), 0);
    usb.reply = {'B', 0, 200, 0, 0, 0, 0, 0}; // A = 200
    EXPECT_EQ(device.ReadStartButton(), 128);
    EXPECT_EQ(device.ReadControlPort(), 128);
    usb.reply = {'X', 0, 0, 0, 0, 0, 0, 0}; // no answer reads as pressed
    EXPECT_EQ(device.ReadStartButton(), 128);
}

// Reading back the outputs uses the stored value and costs nothing, the digital read costs one
// request and each analog read two: 0 + 1 + 2 + 2 = 5.
TEST_F(UsbFixture, InputPagePollMakesFiveOpensAndFiveRequests) {
    device.GetDigitalOutputs();
    device.ReadDigitalInputs();
    device.ReadAnalogInput(1);
    device.ReadAnalogInput(2);
    EXPECT_EQ(usb.opened.size(), 5u);
    EXPECT_EQ(usb.requests.size(), 5u);
    EXPECT_EQ(usb.openHandles, 0);
}

} // namespace
