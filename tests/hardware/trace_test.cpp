/*
 * Checks the text of the hardware trace, from the formatting of a single line to whole exchanges
 * over serial and USB. CapturedTrace diverts the lines into a vector, a scripted port or driver
 * plays the box, and the lines are compared without their time stamps. The trace switch and sink
 * are shared by the whole process, so each test holds a CapturedTrace that restores them at its
 * end.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/serial_definition.h"
#include "hardware/trace.h"
#include "scripted_serial_port.h"
#include "scripted_usb_driver.h"

using namespace kelvara;
using kelvara::test::ScriptedSerialPortOpener;
using kelvara::test::ScriptedUsbDriver;

namespace {

// Catches the trace lines and puts the trace back as it was.
struct CapturedTrace {
    std::vector<std::string> lines;
    // Read before the constructor body switches the trace, so the destructor can put the earlier
    // state back.
    bool wasOn = TraceOn();
    TraceSink before;
    explicit CapturedTrace(bool on) {
        // The sink holds `this`, so the object must stay where it was built until the destructor
        // has replaced the sink.
        before = SetTraceSink([this](std::string_view l) { lines.emplace_back(l); });
        SetTraceOn(on);
    }
    ~CapturedTrace() {
        SetTraceOn(wasOn);
        SetTraceSink(before);
    }
    // The lines without their time stamps, which must each be seconds and milliseconds.
    std::vector<std::string> Untimed() const {
        static const std::regex stamp(R"(^\d+\.\d{3} (.*)$)");
        std::vector<std::string> out;
        for (const auto& l : lines) {
            std::smatch m;
            EXPECT_TRUE(std::regex_match(l, m, stamp)) << l;
            // A failed match leaves m empty; the whole line is then kept, so the comparison shows
            // it too.
            out.push_back(m.size() > 1 ? m[1].str() : l);
        }
        return out;
    }
};

// The opener takes the clock's address and the device the opener's, so the order of the members
// matters: the device is built last and destroyed first.
struct SerialRig {
    FakeClock clock{0, 1};
    ScriptedSerialPortOpener ports{&clock};
    Device device{clock};
    SerialRig() { device.SetSerialPortOpener(&ports); }
};

TEST(Trace, ALineHasTheTimeThePlaceTheKindOnceKnownAndTheBytes) {
    struct Case {
        uint32_t ms;
        const char* place;
        int32_t kind;
        char direction;
        const char* payload;
        const char* line;
    };
    // Milliseconds are padded to three digits, so 7 gives 0.007. With hkNone the kind and its
    // space are left out, and "--" stands for a read that brought no byte.
    const Case cases[] = {
        {12345, "COM1", hkNone, '>', "30", "12.345 COM1 > 30"},
        {12347, "COM1", hkNone, '<', "0A", "12.347 COM1 < 0A"},
        {7, "COM3", hkZelle, '<', "--", "0.007 COM3 Zelle < --"},
        {100000, "USB#0", hkCompuLabUsb, '>', "08 06 00 00 00", "100.000 USB#0 CompuLAB-USB > 08 06 00 00 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(TraceLine(c.ms, c.place, c.kind, c.direction, c.payload), c.line);
}

TEST(Trace, EverySerialByteSentAndReadIsTracedWithTheTimeOutsShown) {
    CapturedTrace trace(true);
    SerialRig rig;
    rig.ports.Port("COM2").replies = {0x0A, -1};
    ASSERT_EQ(rig.device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 2)), 1);
    rig.device.SendSerialByte(0x30);
    EXPECT_EQ(rig.device.ReadSerialByte(), 0x0A);
    EXPECT_EQ(rig.device.ReadSerialByte(), -1);
    // From here on the lines carry the kind. Writing 255 sends two bytes, hex 10 and then FF, and
    // each gets its own line.
    rig.device.HardwareKind = hkSios;
    rig.device.WriteDigitalOutputs(255);
    EXPECT_EQ(trace.Untimed(), (std::vector<std::string>{"COM2 > 30", "COM2 < 0A", "COM2 < --", "COM2 SIOS > 10",
                                                          "COM2 SIOS > FF"}));
}

TEST(Trace, TheProbeOfAPortShowsItsZeroBytesAndTheRecognitionByte) {
    CapturedTrace trace(true);
    SerialRig rig;
    rig.ports.Port("COM1").replies = {33};
    ASSERT_TRUE(ProbeCamface(rig.device, 1));
    std::vector<std::string> expected(11, "COM1 > 00");
    // The reply 33 is hex 21. The kind appears right after it, so it is set before the two closing
    // bytes 48 and 00 go out.
    expected.insert(expected.end(), {"COM1 > 0D", "COM1 < 21", "COM1 Camface > 48", "COM1 Camface > 00"});
    EXPECT_EQ(trace.Untimed(), expected);
}

TEST(Trace, EveryUsbRequestAndItsReplyOrFailureIsTraced) {
    CapturedTrace trace(true);
    FakeClock clock{0, 1};
    ScriptedUsbDriver usb;
    Device device{clock};
    device.SetUsbDriver(usb);
    usb.Plug(3);
    // The set-up request has code 4 and is answered with zeros; this reply serves the code 8
    // transfer, whose second byte, 0x12, is the input value.
    usb.reply = {'B', 0x12, 0, 0, 0, 0, 0, 0xFE};
    ASSERT_TRUE(SelectUsbDevice(device, 3));
    EXPECT_EQ(device.ReadDigitalInputs(), 0x12);
    // The driver double looks at `present` just when opening, so the -1 that follows shows that
    // the device is opened anew for the read.
    usb.UnplugAll();
    EXPECT_EQ(device.ReadDigitalInputs(), -1);
    EXPECT_EQ(trace.Untimed(), (std::vector<std::string>{
                                   "USB#3 CompuLAB-USB > 04 17 34 80 00",
                                   "USB#3 CompuLAB-USB < 00 00 00 00 00 00 00 00",
                                   "USB#3 CompuLAB-USB > 08 06 00 00 00",
                                   "USB#3 CompuLAB-USB < 42 12 00 00 00 00 00 FE",
                                   // a failed transfer keeps the kind
                                   "USB#3 CompuLAB-USB > 08 06 00 00 00",
                                   "USB#3 CompuLAB-USB < --",
                               }));
}

TEST(Trace, OffByDefaultNothingIsWritten) {
    CapturedTrace trace(false);
    SerialRig rig;
    rig.ports.Port("COM1").replies = {10};
    EXPECT_TRUE(ProbeAt19200Baud(rig.device, 1));
    // Bytes did go out, so the empty trace is due to the switch and not to an idle probe.
    EXPECT_FALSE(rig.ports.Port("COM1").sent.empty());
    EXPECT_TRUE(trace.lines.empty());
}

} // namespace
