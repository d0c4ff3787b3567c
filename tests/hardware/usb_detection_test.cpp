/*
 * Tests how a CompuLAB-USB box is found, chosen and set up, with a scripted driver in place of the
 * bus and a scripted prompt in place of the user. A search walks the device numbers upwards; a box
 * that opens may first be put to the user when Ctrl is held, then gets one set-up request, and
 * counts as taken if that succeeds. The tests follow this path through the device's kind and path,
 * the opens and requests recorded by the driver, and the questions recorded by the prompt.
 */
#include <gtest/gtest.h>

#include "hardware/detect.h"
#include "hardware/device.h"
#include "doubles/scripted_user_prompt.h"
#include "hardware/scripted_serial_port.h"
#include "hardware/scripted_usb_driver.h"

using namespace kelvara;
using kelvara::test::ScriptedUsbDriver;

namespace {

// The literal is split because a hex escape takes in all hex digits after it, and the "be" that
// follows would be read as part of the number.
const std::string kQuestion = "\xDC" "bernehmen?";

// Each test gets a fresh fixture, so the boxes plugged in and the recorded calls start out empty.
struct UsbDetection : ::testing::Test {
    FakeClock clock;
    Device device{clock};
    ScriptedUsbDriver usb;
    ScriptedUserPrompt prompt;
    kelvara::test::ScriptedSerialPortOpener noSerialPorts; // the search goes on to COM1..COM4

    UsbDetection() {
        device.SetSerialPortOpener(&noSerialPorts);
        device.SetUsbDriver(usb);
        device.SetUserPrompt(prompt);
    }
};

TEST_F(UsbDetection, NoBoxTriesAllNumbersAndLeavesThePathAt254) {
    EXPECT_EQ(FindUsbDevice(device), -1);
    // Numbers 0 to 254 make 255 opens. The path is not put back after a failed search but stays at
    // the last number tried.
    ASSERT_EQ(usb.opened.size(), 255u);
    EXPECT_EQ(usb.opened.front(), ScriptedUsbDriver::PathOf(0));
    EXPECT_EQ(usb.opened.back(), ScriptedUsbDriver::PathOf(254));
    EXPECT_EQ(device.UsbDevicePath, ScriptedUsbDriver::PathOf(254));
    EXPECT_EQ(UsbDeviceNumberText(device), "254");
    EXPECT_EQ(device.HardwareKind, hkNone);
}

TEST_F(UsbDetection, DetectHardwareWithoutABoxGivesNone) {
    EXPECT_EQ(DetectHardware(device), hkNone);
    EXPECT_EQ(device.HardwareKind, hkNone);
}

TEST_F(UsbDetection, WithBoxesOneAndThreeTheFirstIsTakenAndSetUp) {
    usb.Plug(1);
    usb.Plug(3);
    // A value other than zero, so that clearing the outputs during detection would show below.
    device.LastOutputByte = 77;
    EXPECT_EQ(DetectHardware(device), hkCompuLabUsb);
    EXPECT_EQ(device.HardwareKind, hkCompuLabUsb);
    EXPECT_EQ(device.UsbDevicePath, ScriptedUsbDriver::PathOf(1));
    EXPECT_EQ(UsbDeviceNumberText(device), "1");
    // only the set-up request: the outputs are not cleared
    ASSERT_EQ(usb.requests.size(), 1u);
    EXPECT_EQ(usb.requests[0].code, 4u);
    EXPECT_EQ(usb.requests[0].bytes, (UsbRequestBytes{23, 52, 128, 0}));
    EXPECT_EQ(device.GetDigitalOutputs(), 77);
    // The handle is given up once the set-up is done; a taken box is remembered by its path, not
    // by an open handle.
    EXPECT_EQ(usb.openHandles, 0);
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(UsbDetection, TheDeviceMenuFindsBoxesOneAndThree) {
    usb.Plug(1);
    usb.Plug(3);
    std::vector<int> found;
    for (int n = 0; n <= 100; ++n)
        if (UsbDeviceExists(device, n)) found.push_back(n);
    EXPECT_EQ(found, (std::vector<int>{1, 3}));
    // Opening alone tells whether a box exists, so listing the boxes for a menu sends them
    // nothing.
    EXPECT_TRUE(usb.requests.empty());
    EXPECT_EQ(usb.openHandles, 0);
}

TEST_F(UsbDetection, WithCtrlHeldEachFindIsAskedAndNoGoesOn) {
    usb.Plug(1);
    usb.Plug(3);
    prompt.ctrlHeld = true;
    // The answers are used in order: no to box 1 sends the search on, yes to box 3 ends it.
    prompt.answers = {false, true};
    EXPECT_EQ(FindUsbDevice(device), 3);
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0].caption, "CompuLAB-USB#1");
    EXPECT_EQ(prompt.asked[1].caption, "CompuLAB-USB#3");
    EXPECT_EQ(prompt.asked[0].text, kQuestion);
    EXPECT_EQ(device.HardwareKind, hkCompuLabUsb);
    EXPECT_EQ(device.UsbDevicePath, ScriptedUsbDriver::PathOf(3));
    EXPECT_EQ(usb.openHandles, 0);
}

TEST_F(UsbDetection, WithCtrlHeldAndNoToEveryBoxNothingIsTaken) {
    usb.Plug(1);
    // No answer is scripted here, and the outcome below is that of a no.
    prompt.ctrlHeld = true;
    EXPECT_EQ(FindUsbDevice(device), -1);
    EXPECT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(device.HardwareKind, hkNone);
    EXPECT_EQ(device.UsbDevicePath, ScriptedUsbDriver::PathOf(254));
    // The question comes before the set-up request, so a refused box has been opened but not sent
    // anything.
    EXPECT_TRUE(usb.requests.empty());
}

TEST_F(UsbDetection, AKindAlreadySetSkipsTheSearchAndChangesNothing) {
    usb.Plug(0);
    // Even the USB kind itself blocks a new search: the result is -1 although box 0 is plugged in,
    // and not one open is tried.
    for (int32_t kind : {hkZelle, hkCompuLabUsb}) {
        device.HardwareKind = kind;
        device.UsbDevicePath = ScriptedUsbDriver::PathOf(5);
        EXPECT_EQ(FindUsbDevice(device), -1);
        EXPECT_EQ(device.UsbDevicePath, ScriptedUsbDriver::PathOf(5));
        EXPECT_EQ(device.HardwareKind, kind);
    }
    EXPECT_TRUE(usb.opened.empty());
}

TEST_F(UsbDetection, TheSearchKeepsThePrefixOfThePathItFinds) {
    // The search replaces what follows the underscore: the 9 gives way to 0, then counts up to 254
    // behind the same prefix.
    device.UsbDevicePath = "\\\\.\\Other_9";
    FindUsbDevice(device);
    EXPECT_EQ(usb.opened.front(), "\\\\.\\Other_0");
    EXPECT_EQ(device.UsbDevicePath, "\\\\.\\Other_254");
}

TEST_F(UsbDetection, UsbDeviceExistsChangesNothingWhateverItAnswers) {
    // Absent has to come first, since a plugged box stays plugged for the next round.
    for (bool present : {false, true}) {
        if (present) usb.Plug(7);
        device.HardwareKind = hkSios;
        device.UsbDevicePath = "\\\\.\\Other_2";
        EXPECT_EQ(UsbDeviceExists(device, 7), present);
        EXPECT_EQ(device.HardwareKind, hkSios);
        EXPECT_EQ(device.UsbDevicePath, "\\\\.\\Other_2");
        // the fixed prefix, not the one of UsbDevicePath
        EXPECT_EQ(usb.opened.back(), ScriptedUsbDriver::PathOf(7));
    }
    EXPECT_EQ(usb.openHandles, 0);
}

// One way a selection can go. `taken` is the expected result and `questions` how often the user
// must have been asked.
struct SelectCase {
    const char* what;
    bool present, ctrlHeld, answer;
    bool taken;
    size_t questions;
};

class SelectUsb : public UsbDetection, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectUsb, TakesTheBoxOnlyWhenItOpensAndIsAccepted) {
    const auto& c = GetParam();
    if (c.present) usb.Plug(3);
    prompt.ctrlHeld = c.ctrlHeld;
    prompt.answers = {c.answer};
    // Another kind, a COM port and an output value are set beforehand to show what a selection
    // leaves alone. The port and the outputs survive in all cases, the kind only when the box is
    // not taken.
    device.HardwareKind = hkSios;
    device.SetActiveComPort(2);
    device.LastOutputByte = 12;

    EXPECT_EQ(SelectUsbDevice(device, 3).ok(), c.taken);
    EXPECT_EQ(device.HardwareKind, c.taken ? hkCompuLabUsb : hkSios);
    // the path keeps the new number either way
    EXPECT_EQ(device.UsbDevicePath, ScriptedUsbDriver::PathOf(3));
    ASSERT_EQ(prompt.asked.size(), c.questions);
    if (c.questions) {
        EXPECT_EQ(prompt.asked[0].caption, "CompuLAB-USB#3");
        EXPECT_EQ(prompt.asked[0].text, kQuestion);
    }
    EXPECT_EQ(usb.requests.size(), c.taken ? 1u : 0u);
    EXPECT_EQ(device.ActiveComPort(), 2);
    EXPECT_EQ(device.GetDigitalOutputs(), 12);
    EXPECT_EQ(usb.openHandles, 0);
}

// In absent_ctrl a yes is ready but no question is expected, because the box must open before the
// user is asked. The names become part of the test names, where letters, digits and underscores
// are allowed.
INSTANTIATE_TEST_SUITE_P(Usb, SelectUsb,
                         ::testing::Values(SelectCase{"present", true, false, false, true, 0},
                                           SelectCase{"ctrl_yes", true, true, true, true, 1},
                                           SelectCase{"ctrl_no", true, true, false, false, 1},
                                           SelectCase{"absent", false, false, false, false, 0},
                                           SelectCase{"absent_ctrl", false, true, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// A box that opens but fails its set-up request is not reported as taken.
TEST_F(UsbDetection, SelectingABoxWhoseSetUpFailsIsNoSuccess) {
    usb.Plug(3);
    // The empty entry makes the first request fail although the open succeeded.
    usb.script = {std::nullopt};
    EXPECT_FALSE(SelectUsbDevice(device, 3));
    EXPECT_EQ(device.HardwareKind, hkNone);
}

TEST_F(UsbDetection, TheSearchPassesOverABoxWhoseSetUpFails) {
    usb.Plug(1);
    usb.Plug(3);
    // The single failure is used up by box 1. Box 3 then gets the driver's normal answer of zeros,
    // so its set-up succeeds and the search ends there.
    usb.script = {std::nullopt};
    EXPECT_EQ(DetectHardware(device), hkCompuLabUsb);
    EXPECT_EQ(device.UsbDevicePath, ScriptedUsbDriver::PathOf(3));
}

TEST_F(UsbDetection, NumberTextIsUpToThreeCharactersAfterTheFirstUnderscore) {
    // The text is cut by position and not checked for digits: "12345" gives "123", and "a_b_c"
    // gives "b_c" because the first underscore counts. Without an underscore, or with nothing
    // after it, the text is empty.
    const std::pair<std::string, std::string> cases[] = {
        {"\\\\.\\CompuLABusb_1", "1"},   {"\\\\.\\CompuLABusb_254", "254"}, {"\\\\.\\CompuLABusb_12345", "123"},
        {"\\\\.\\CompuLABusb_", ""},     {"a_b_c", "b_c"},                  {"none", ""},
    };
    for (const auto& [path, text] : cases) {
        device.UsbDevicePath = path;
        EXPECT_EQ(UsbDeviceNumberText(device), text) << path;
    }
}

} // namespace
