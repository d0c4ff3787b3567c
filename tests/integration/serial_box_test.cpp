/*
 * Runs the device layer against an emulated serial box, with COM1 led to a pseudo-terminal instead
 * of a cable. A test starts the box, sets its inputs with text commands and opens the port; it
 * then compares what the device reads with what was set, or the lines the box prints with what the
 * device wrote. The parameterised suite puts each row of the table of kinds through the same
 * exchanges, and the single tests after it cover unplugging, reopening, wrong baud rates and a box
 * that falls silent. The environment variable for COM1 has to be set before the port is opened.
 */
#include <chrono>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "box_process.h"
#include "hardware/device.h"
#include "hardware/serial_definition.h"

using namespace kelvara;
using kelvara::test::BoxProcess;

namespace {

struct Kind {
    const char* name;
    int32_t hardwareKind;
    const char* templateText;
    bool analogOutputs;
    int recognitionByte;
    int recognitionReply;
};

// GoogleTest finds this through argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// Row order matters: Sios(), Zelle() and RsBox() below pick rows 1, 3 and 4 by index, so new kinds
// belong at the end.
const Kind kKinds[] = {
    {"compulab", hkCompuLabCom, kSerialTemplate19200, false, 1, 200},
    {"sios", hkSios, kSerialTemplate19200, true, 1, 10},
    {"ccontrol", hkCControl, kSerialTemplate19200, true, 1, 20},
    {"zelle", hkZelle, kSerialTemplate9600, false, 13, 1},
    {"rsbox", hkRsBox, kSerialTemplate19200, false, 211, 255},
    {"camface", hkCamface, kSerialTemplate19200, true, 13, 33},
};

// The real termios transport on COM1, led to the emulator through KELVARA_COM1.
struct BoxOnCom1 {
    // Members are built in the order they are declared, so the clock exists before the device that
    // is constructed with it.
    SteadyClock clock;
    BoxProcess box;
    Device device{clock};
    // The variable belongs to the whole test process and is overwritten each time, so the
    // BoxOnCom1 built last decides where COM1 leads.
    explicit BoxOnCom1(const Kind& k, const std::vector<std::string>& args = {}) : box(k.name, args) {
        ::setenv("KELVARA_COM1", box.Link().c_str(), 1);
    }
    // The kind is set by hand, without detection, and only once the port is open; after a failed
    // open it stays as it was.
    bool Open(const Kind& k) {
        if (device.OpenSerialPort(SerialDefinitionForPort(k.templateText, 1)) != 1) return false;
        device.HardwareKind = k.hardwareKind;
        return true;
    }
    // What the box was given, in order, up to the line that begins with `last`.
    std::vector<std::string> Given(const std::string& last) {
        std::vector<std::string> given;
        // Besides commands the box reports single bytes in lines that begin with "received" or
        // "sent". Dropping them leaves lines such as "outputs 10". Calling rfind with position 0
        // is a starts-with test.
        for (const auto& l : box.LinesUntil(last))
            if (l.rfind("received", 0) != 0 && l.rfind("sent", 0) != 0) given.push_back(l);
        return given;
    }
};

double MillisecondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class SerialBoxOnPty : public ::testing::TestWithParam<Kind> {};

TEST_P(SerialBoxOnPty, AnswersTheRecognitionByteOfDetection) {
    const Kind& k = GetParam();
    BoxOnCom1 b(k);
    ASSERT_TRUE(b.box.Started());
    ASSERT_EQ(b.device.OpenSerialPort(SerialDefinitionForPort(k.templateText, 1)), 1);
    EXPECT_EQ(b.device.ActiveComPort(), 1);
    // Eleven zero bytes and a pause come before the recognition byte. The next byte read must
    // already be the reply to that last byte, for example 10 after sending 1 to the sios box.
    for (int i = 0; i < 11; ++i) b.device.SendSerialByte(0);
    b.device.DelayMs(10);
    b.device.SendSerialByte(k.recognitionByte);
    EXPECT_EQ(b.device.ReadSerialByte(), k.recognitionReply);
}

TEST_P(SerialBoxOnPty, ReadsInputsAndDrivesOutputs) {
    const Kind& k = GetParam();
    BoxOnCom1 b(k);
    ASSERT_TRUE(b.box.Started());
    ASSERT_TRUE(b.box.Command("analog 1 200"));
    ASSERT_TRUE(b.box.Command("analog 2 17"));
    ASSERT_TRUE(b.box.Command("inputs 5"));
    ASSERT_TRUE(b.Open(k));

    // The two inputs hold different counts, so a mix-up of the channels would show.
    EXPECT_EQ(b.device.ReadAnalogInput(1), 200);
    EXPECT_EQ(b.device.ReadAnalogInput(2), 17);
    EXPECT_EQ(b.device.ReadDigitalInputs(), 5);

    b.device.WriteDigitalOutputs(10);
    // The whole list is compared, so a second or unexpected command fails the test too. The next
    // call expects its own line alone, which means lines handed out once do not come back.
    EXPECT_EQ(b.Given("outputs"), std::vector<std::string>{"outputs 10"});
    EXPECT_EQ(b.device.GetDigitalOutputs(), 10);
    b.device.WriteControlPort(1);
    EXPECT_EQ(b.Given("control-port"), std::vector<std::string>{"control-port 1"});
    if (k.analogOutputs) {
        b.device.WriteAnalogOutput(1, 77);
        b.device.WriteAnalogOutput(2, 0);
        EXPECT_EQ(b.Given("analog-output 2"), (std::vector<std::string>{"analog-output 1 77", "analog-output 2 0"}));
    }
    // This kind has a start button and a control port of its own to set. For the others both reads
    // are expected to give 128 while input A still holds the 200 from above.
    if (k.hardwareKind == hkZelle) {
        ASSERT_TRUE(b.box.Command("start 1"));
        EXPECT_EQ(b.device.ReadStartButton(), 1);
        ASSERT_TRUE(b.box.Command("start 0"));
        EXPECT_EQ(b.device.ReadStartButton(), 0);
        ASSERT_TRUE(b.box.Command("port 1"));
        EXPECT_EQ(b.device.ReadControlPort(), 1);
    } else {
        EXPECT_EQ(b.device.ReadStartButton(), 128); // input A at 200
        EXPECT_EQ(b.device.ReadControlPort(), 128);
    }
}

TEST_P(SerialBoxOnPty, ASilentBoxReadsNegativeAfterTheTimeOutAndTheDeviceFallsBackToSimulation) {
    const Kind& k = GetParam();
    BoxOnCom1 b(k);
    ASSERT_TRUE(b.box.Started());
    ASSERT_TRUE(b.Open(k));
    ASSERT_TRUE(b.box.Command("silent"));
    int r = 0;
    // The read has to last at least one time-out of 210 ms and at most 3 * 210 + 500 = 1130 ms;
    // the 500 is slack for a busy machine.
    const double ms = MillisecondsOf([&] { r = b.device.ReadAnalogInput(1); });
    EXPECT_LT(r, 0);
    EXPECT_GE(ms, 210.0); // it did wait for the reply ...
    EXPECT_LT(ms, 3 * 210.0 + 500.0); // ... and no longer than its reads allow
    b.device.CloseHardware();
    EXPECT_EQ(b.device.HardwareKind, hkNone);
    EXPECT_EQ(b.device.SerialHandle, nullptr);
    EXPECT_GE(b.device.ReadAnalogInput(1), 0); // simulated from now on
}

// The kind's name becomes the suffix of the test name, as in
// Integration/SerialBoxOnPty.ReadsInputsAndDrivesOutputs/sios. GoogleTest needs these names to be
// unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Integration, SerialBoxOnPty, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

const Kind& Sios() { return kKinds[1]; }
const Kind& Zelle() { return kKinds[3]; }
const Kind& RsBox() { return kKinds[4]; }

TEST(SerialBoxUnplugged, ReadsFailAtOnceAndThePortComesBackWithTheBox) {
    BoxOnCom1 b(Sios());
    ASSERT_TRUE(b.box.Started());
    ASSERT_TRUE(b.Open(Sios()));
    ASSERT_TRUE(b.box.Command("unplug", "unplugged"));
    int r = 0;
    const double ms = MillisecondsOf([&] { r = b.device.ReadAnalogInput(1); });
    EXPECT_LT(r, 0);
    EXPECT_LT(ms, 210.0 + 500.0); // a hang-up needs no time-out, and never blocks
    b.device.WriteDigitalOutputs(3); // lost without notice
    b.device.CloseHardware();

    // With the box unplugged the open itself must fail and leave no handle behind.
    EXPECT_EQ(b.device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 1)), 0);
    EXPECT_EQ(b.device.SerialHandle, nullptr);
    // The box comes back under the same link, so the path stored in KELVARA_COM1 by the
    // constructor still leads to it.
    ASSERT_TRUE(b.box.Command("plug", "ready " + b.box.Link()));
    ASSERT_TRUE(b.box.Command("analog 1 99"));
    ASSERT_TRUE(b.Open(Sios()));
    EXPECT_EQ(b.device.ReadAnalogInput(1), 99);
}

TEST(SerialBoxReopened, AnswersAgainAfterTheProgramClosedAndReopenedThePort) {
    BoxOnCom1 b(Zelle());
    ASSERT_TRUE(b.box.Started());
    ASSERT_TRUE(b.box.Command("inputs 9"));
    // The inputs are set once, before the loop, so the box must keep the 9 while the port is
    // closed and opened again.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(b.Open(Zelle())) << round;
        EXPECT_EQ(b.device.ReadDigitalInputs(), 9) << round;
        b.device.CloseHardware();
    }
}

TEST(SerialBoxWrongBaud, DoesNotUnderstandBytesSentAtAnotherRate) {
    BoxOnCom1 b(Zelle());
    ASSERT_TRUE(b.box.Started());
    // The box runs at the 9600 baud of its own template. Opening at 19200 still succeeds, and the
    // mismatch shows only when bytes are exchanged.
    ASSERT_EQ(b.device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 1)), 1);
    b.device.SendSerialByte(13);
    EXPECT_EQ(b.device.ReadSerialByte(), -1);
    const auto lines = b.box.LinesUntil("received 13");
    // Calling back() on an empty vector is undefined, hence the fatal check first.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "received 13 (at 19200 baud, not understood)");
}

TEST(SerialBoxMidExchange, AnRsBoxThatFallsSilentGivesMinusOneAfterItsThreeReads) {
    BoxOnCom1 b(RsBox());
    ASSERT_TRUE(b.box.Started());
    ASSERT_TRUE(b.box.Command("analog 1 50"));
    ASSERT_TRUE(b.Open(RsBox()));
    EXPECT_EQ(b.device.ReadAnalogInput(1), 50);
    ASSERT_TRUE(b.box.Command("silent"));
    int r = 0;
    const double ms = MillisecondsOf([&] { r = b.device.ReadAnalogInput(1); });
    EXPECT_EQ(r, -1);
    EXPECT_LT(ms, 3 * 210.0 + 12.0 + 500.0);
    ASSERT_TRUE(b.box.Command("answer"));
    // The port was not reopened after the failed read, so this also shows that the exchange
    // recovers by itself.
    EXPECT_EQ(b.device.ReadAnalogInput(2), 0); // input B was never set
}

} // namespace

namespace {

TEST(SerialBoxSlowCControl, IsFoundAtNineThousandSixHundredBaudOnly) {
    const Kind slow{"ccontrol", hkCControl, kSerialTemplate9600, true, 1, 20};
    BoxOnCom1 b(slow, {"--baud", "9600"});
    ASSERT_TRUE(b.box.Started());
    ASSERT_EQ(b.device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 1)), 1);
    b.device.SendSerialByte(1);
    EXPECT_EQ(b.device.ReadSerialByte(), -1);
    // The port is opened again at the other rate without closing the hardware in between, and that
    // must work as well.
    ASSERT_EQ(b.device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate9600, 1)), 1);
    b.device.SendSerialByte(1);
    EXPECT_EQ(b.device.ReadSerialByte(), 20);
}

} // namespace
