/*
 * Runs DetectHardware and ProbeAt19200Baud against scripted ports and checks which box is
 * recognised, which bytes went out and which port stays held. A search tries USB first, then COM1
 * to COM4 with four probes a port, and stops at the first box accepted. The fixture wires one
 * Device to the port, USB and prompt doubles; tests script the replies before searching and read
 * the recorded calls afterwards. Replies are consumed one per read, so their position in the queue
 * decides which probe sees them.
 */
#include <gtest/gtest.h>

#include "hardware/detect.h"
#include "hardware/device.h"
#include "doubles/scripted_user_prompt.h"
#include "hardware/scripted_serial_port.h"
#include "hardware/scripted_usb_driver.h"

using namespace kelvara;
using kelvara::test::ScriptedLine;
using kelvara::test::ScriptedSerialPortOpener;
using kelvara::test::ScriptedUsbDriver;

namespace {

// The literal is split because b and e are hex digits: in one piece the escape would run on past
// DC.
const std::string kQuestion = "\xDC" "bernehmen?";
const std::string k19200 = "19200,N,8,2";
const std::string k9600 = "9600,N,8,2";
const std::vector<int> kZeros(11, 0);

// The search over scripted COM ports; no USB box anywhere.
struct SerialDetection : ::testing::Test {
    FakeClock clock{0, 1};
    ScriptedSerialPortOpener ports{&clock}; // outlives the port the device holds
    Device device{clock};
    ScriptedUsbDriver usb;
    ScriptedUserPrompt prompt;

    SerialDetection() {
        device.SetUsbDriver(usb);
        device.SetUserPrompt(prompt);
        device.SetSerialPortOpener(&ports);
    }

    // The rates of the probes made on a port, in order.
    static std::vector<std::string> Probes(const ScriptedLine& line) {
        std::vector<std::string> rates;
        // Searching backwards from position 0 makes rfind a prefix test. From "apply
        // COM1:9600,N,8,2" the part after the colon is kept, giving "9600,N,8,2".
        for (const auto& c : line.calls)
            if (c.rfind("apply ", 0) == 0) rates.push_back(c.substr(c.find(':') + 1));
        return rates;
    }
    static std::vector<int> Tail(const std::vector<int>& v, size_t n) {
        return {v.end() - static_cast<long>(std::min(n, v.size())), v.end()};
    }
};

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Each probe: eleven zero bytes, its recognition byte; the first also 211.
const std::vector<int> kAllFourProbes =
    Concat({kZeros, {1, 211}, kZeros, {1}, kZeros, {13}, kZeros, {13}});
// In step with the byte list above: 1 and 211 at 19200, 1 at 9600, 13 at 9600, 13 at 19200.
const std::vector<std::string> kAllFourRates = {k19200, k9600, k9600, k19200};

TEST_F(SerialDetection, NoBoxAnywhereMakesAllSixteenProbesAndHoldsCom4) {
    for (const char* name : {"COM1", "COM2", "COM3", "COM4"}) ports.Port(name);
    // A non-zero marker: finding a box would reset the stored outputs to 0, finding none must
    // leave them.
    device.LastOutputByte = 9;

    EXPECT_EQ(DetectHardware(device), hkNone);
    EXPECT_EQ(usb.opened.size(), 255u);
    EXPECT_EQ(device.UsbDevicePath, ScriptedUsbDriver::PathOf(254));
    for (const char* name : {"COM1", "COM2", "COM3", "COM4"}) {
        const ScriptedLine& line = ports.Port(name);
        EXPECT_EQ(Probes(line), kAllFourRates) << name;
        EXPECT_EQ(line.sent, kAllFourProbes) << name;
        // One read after the recognition byte of each of the four probes, and one more after 211.
        EXPECT_EQ(line.reads, 5) << name;
    }
    EXPECT_EQ(device.HardwareKind, hkNone);
    EXPECT_EQ(device.ActiveComPort(), 4);
    EXPECT_TRUE(ports.Port("COM4").open);
    EXPECT_FALSE(ports.Port("COM3").open);
    EXPECT_EQ(device.GetDigitalOutputs(), 9);
}

TEST_F(SerialDetection, WithoutAnyPortNothingIsHeld) {
    EXPECT_EQ(DetectHardware(device), hkNone);
    // Four ports times four probes: a missing port is tried again for each probe rather than
    // skipped.
    EXPECT_EQ(ports.opened.size(), 16u);
    EXPECT_EQ(ports.opened.back(), "COM4");
    EXPECT_EQ(device.ActiveComPort(), 0);
    EXPECT_EQ(device.SerialHandle, nullptr);
}

TEST_F(SerialDetection, APortThatRefusesItsSettingsOnlyFailsItsProbes) {
    ports.Port("COM1").refuseDefinition = true;
    // The first two reads belong to the first 19200 probe (after 1 and after 211), the next two to
    // the 9600 probes, so 33 answers the 13 of the last probe.
    ports.Port("COM2").replies = {-1, -1, -1, -1, 33};
    EXPECT_EQ(DetectHardware(device), hkCamface);
    EXPECT_TRUE(ports.Port("COM1").sent.empty());
    // The double records the settings before refusing them, so four attempts show although no byte
    // was sent.
    EXPECT_EQ(Probes(ports.Port("COM1")).size(), 4u);
    EXPECT_EQ(device.ActiveComPort(), 2);
}

TEST_F(SerialDetection, TheZeroBytesAreSpacedAndFollowedByAPause) {
    ports.Port("COM1").replies = {10};
    ASSERT_TRUE(ProbeAt19200Baud(device, 1));
    const auto& at = ports.Port("COM1").sentAt;
    ASSERT_GE(at.size(), 12u);
    for (size_t i = 1; i < 11; ++i) EXPECT_GE(at[i] - at[i - 1], 2u) << i;
    EXPECT_GE(at[11] - at[10], 12u); // the last zero's 2 ms, then 10 ms
}

struct FindCase {
    const char* what;
    const char* portName;
    std::deque<int> replies; // of that port, in the order the probes read
    int32_t kind;
    std::vector<std::string> rates; // probes made on that port
    std::vector<int> outputsSent;   // the last bytes sent: all outputs off
    const char* caption;            // asked with Ctrl held
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.what; }

// Silence entries step the queue to the intended probe. For zelle, three -1 replies use up the
// reads after 1 and 211 at 19200 and after 1 at 9600, so the 1 answers the 13 at 9600 and only
// three rates are listed. For rsbox_after_an_unknown_reply, 199 matches no box after the first 1,
// so 211 is still sent and 255 is taken as an RSBOX. Clearing the Zelle sends 15 rather than 0
// because its output value sits in the high half of the byte, above four set bits.
const FindCase kFinds[] = {
    {"compulab_205_on_com1", "COM1", {205}, hkCompuLabCom, {k19200}, {81, 0}, "CompuLAB an COM1"},
    {"compulab_200", "COM1", {200}, hkCompuLabCom, {k19200}, {81, 0}, "CompuLAB an COM1"},
    {"compulab_209", "COM1", {209}, hkCompuLabCom, {k19200}, {81, 0}, "CompuLAB an COM1"},
    {"sios", "COM1", {10}, hkSios, {k19200}, {16, 0}, "SIOS an COM1"},
    {"ccontrol_at_19200", "COM3", {20}, hkCControl, {k19200}, {16, 0}, "CControl an COM3"},
    {"ccontrol_at_9600", "COM1", {-1, -1, 20}, hkCControl, {k19200, k9600}, {16, 0}, "CCONTROL an COM1"},
    {"zelle", "COM4", {-1, -1, -1, 1}, hkZelle, {k19200, k9600, k9600}, {11, 15}, "Zelle an COM4"},
    {"rsbox", "COM1", {-1, 7}, hkRsBox, {k19200}, {81, 0}, "RSBOX an COM1"},
    {"rsbox_after_an_unknown_reply", "COM2", {199, 255}, hkRsBox, {k19200}, {81, 0}, "RSBOX an COM2"},
    {"camface_on_com2", "COM2", {-1, -1, -1, -1, 33}, hkCamface, kAllFourRates, {72, 0}, "CAMFACE an COM2"},
};

class SerialFind : public SerialDetection, public ::testing::WithParamInterface<std::tuple<FindCase, bool>> {};

TEST_P(SerialFind, TakesTheBoxClearsItsOutputsAndKeepsItsPort) {
    const auto& [c, ctrlHeld] = GetParam();
    prompt.ctrlHeld = ctrlHeld;
    prompt.answers = {true};
    // Every port before the box's is there and silent; those after it are never opened.
    const int boxPort = c.portName[3] - '0';
    for (int n = 1; n <= 4; ++n) ports.Port("COM" + std::to_string(n));
    ports.Port(c.portName).replies = c.replies;

    EXPECT_EQ(DetectHardware(device), c.kind);
    EXPECT_EQ(device.HardwareKind, c.kind);
    EXPECT_EQ(device.ActiveComPort(), boxPort);
    const ScriptedLine& line = ports.Port(c.portName);
    EXPECT_TRUE(line.open);
    EXPECT_EQ(Probes(line), c.rates);
    EXPECT_EQ(Tail(line.sent, c.outputsSent.size()), c.outputsSent);
    EXPECT_EQ(device.GetDigitalOutputs(), 0);
    for (int n = 1; n <= 4; ++n) {
        const ScriptedLine& other = ports.Port("COM" + std::to_string(n));
        if (n < boxPort) {
            EXPECT_EQ(other.sent, kAllFourProbes) << n;
        } else if (n > boxPort) {
            EXPECT_TRUE(other.calls.empty()) << n;
        }
    }
    if (ctrlHeld) {
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, kQuestion);
        EXPECT_EQ(prompt.asked[0].caption, c.caption);
    } else {
        EXPECT_TRUE(prompt.asked.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Detection, SerialFind, ::testing::Combine(::testing::ValuesIn(kFinds), ::testing::Bool()),
                         [](const auto& info) {
                             // The suffix keeps the names of the two runs of one case distinct, as
                             // googletest requires.
                             return std::string(std::get<0>(info.param).what) +
                                    (std::get<1>(info.param) ? "_ctrl_yes" : "");
                         });

TEST_F(SerialDetection, NoReplyToOneAndZeroTo211IsNoRsBox) {
    // A 0 in answer to 211 counts as no box, while 5, 7 and 255 in other tests here are taken as
    // an RSBOX.
    ports.Port("COM1").replies = {-1, 0};
    EXPECT_FALSE(ProbeAt19200Baud(device, 1));
    EXPECT_EQ(ports.Port("COM1").sent, Concat({kZeros, {1, 211}}));
    EXPECT_EQ(device.HardwareKind, hkNone);
    // The failed probe's port stays held for the next open to close.
    EXPECT_TRUE(ports.Port("COM1").open);
    EXPECT_EQ(device.ActiveComPort(), 1);

    EXPECT_EQ(DetectHardware(device), hkNone);
    // One probe from the direct call and four from the search; the two scripted replies are
    // already used up, so the search meets silence.
    EXPECT_EQ(Probes(ports.Port("COM1")).size(), 5u);
}

TEST_F(SerialDetection, CtrlHeldAndNoForASiosGoesOnToTheRsBoxStageAndTheOtherProbes) {
    prompt.ctrlHeld = true;
    prompt.answers = {false, true};
    // After the 10 is read the queue is empty, so later reads on COM1, the one after 211 included,
    // are silent.
    ports.Port("COM1").replies = {10};
    ports.Port("COM3").replies = {-1, -1, -1, 1};

    EXPECT_EQ(DetectHardware(device), hkZelle);
    // COM1: the SIOS refused, then 211 unanswered, then the three other probes.
    EXPECT_EQ(ports.Port("COM1").sent, kAllFourProbes);
    EXPECT_EQ(Probes(ports.Port("COM1")), kAllFourRates);
    // The Zelle answers in COM3's third probe, which gives 4 + 4 + 3 = 11 opens and leaves COM4
    // untouched.
    EXPECT_EQ(ports.opened, (std::vector<std::string>{"COM1", "COM1", "COM1", "COM1", "COM2", "COM2", "COM2",
                                                      "COM2", "COM3", "COM3", "COM3"}));
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0].caption, "SIOS an COM1");
    EXPECT_EQ(prompt.asked[1].caption, "Zelle an COM3");
    EXPECT_EQ(device.ActiveComPort(), 3);
}

TEST_F(SerialDetection, NoToTheRsBoxFailsTheProbe) {
    prompt.ctrlHeld = true;
    ports.Port("COM1").replies = {-1, 5};
    EXPECT_FALSE(ProbeAt19200Baud(device, 1));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].caption, "RSBOX an COM1");
    EXPECT_EQ(device.HardwareKind, hkNone);
}

TEST_F(SerialDetection, ASearchWhileAUsbBoxIsInUseEndsInSimulationAndTheNextFindsIt) {
    usb.Plug(2);
    EXPECT_EQ(DetectHardware(device), hkCompuLabUsb);
    const size_t opensBefore = usb.opened.size();
    // Finding nothing sets the kind back to hkNone, and that is what lets the third search try USB
    // again.
    EXPECT_EQ(DetectHardware(device), hkNone);
    EXPECT_EQ(usb.opened.size(), opensBefore); // the kind was set: USB is skipped
    EXPECT_EQ(DetectHardware(device), hkCompuLabUsb);
    EXPECT_EQ(device.UsbDevicePath, ScriptedUsbDriver::PathOf(2));
}

} // namespace

namespace {

// The places a search told, with the probes each port had seen when it was told.
struct ToldPlaces {
    std::vector<std::string> places;
    std::vector<size_t> openedWhenTold;
};

} // namespace

TEST_F(SerialDetection, TheProgressTellsEachPlaceBeforeItsProbesAndTheBytesStayTheSame) {
    for (const char* name : {"COM1", "COM2", "COM3", "COM4"}) ports.Port(name);
    ToldPlaces told;
    const SearchProgress progress = [&](const std::string& place) {
        told.places.push_back(place);
        told.openedWhenTold.push_back(ports.opened.size());
        return true;
    };
    EXPECT_EQ(DetectHardware(device, progress), hkNone);
    std::vector<std::string> expected{"USB"};
    // Adds the name four times, once for each probe, so 17 places are expected with USB in front.
    for (const char* name : {"COM1", "COM2", "COM3", "COM4"}) expected.insert(expected.end(), 4, name);
    EXPECT_EQ(told.places, expected);
    // Told before the USB search and before each port's open, not after.
    EXPECT_EQ(told.openedWhenTold.front(), 0u);
    // Call 0 is USB, and call i comes just before serial open i, when i - 1 opens have been made.
    for (size_t i = 1; i < told.openedWhenTold.size(); ++i) EXPECT_EQ(told.openedWhenTold[i], i - 1) << i;
    EXPECT_EQ(usb.opened.size(), 255u);
    for (const char* name : {"COM1", "COM2", "COM3", "COM4"}) EXPECT_EQ(ports.Port(name).sent, kAllFourProbes) << name;
}

TEST_F(SerialDetection, AProgressThatSaysStopEndsTheSearchBeforeTheNextProbe) {
    // The callback agrees stopAt times and refuses the next call. 0 stops before USB, 1 stops
    // after USB and before COM1, and 6 lets five port opens through: four on COM1 and the first on
    // COM2, short of the fourth probe that would read the 33.
    for (const size_t stopAt : {size_t(0), size_t(1), size_t(6)}) {
        SCOPED_TRACE(stopAt);
        ScriptedSerialPortOpener fresh{&clock};
        fresh.Port("COM2").replies = {-1, -1, -1, -1, 33}; // a Camface, never reached
        Device dev{clock};
        ScriptedUsbDriver noUsb;
        dev.SetUsbDriver(noUsb);
        dev.SetUserPrompt(prompt);
        dev.SetSerialPortOpener(&fresh);
        size_t calls = 0;
        EXPECT_EQ(DetectHardware(dev, [&](const std::string&) { return calls++ < stopAt; }), hkNone);
        EXPECT_EQ(calls, stopAt + 1);
        EXPECT_EQ(noUsb.opened.size(), stopAt == 0 ? 0u : 255u);
        EXPECT_EQ(fresh.opened.size(), stopAt == 0 ? 0u : stopAt - 1);
        EXPECT_EQ(dev.HardwareKind, hkNone);
    }
}
