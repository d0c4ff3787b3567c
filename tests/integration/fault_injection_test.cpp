// Boxes that go away, talk nonsense or answer late while the program uses them: the
// real termios transport against kelvara-box on a pty, and the socket driver against
// the USB box server. Each case runs several times, with the fault at other moments.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "box_process.h"
#include "hardware/detect.h"
#include "hardware/device.h"
#include "common/clock.h"
#include "hardware/platform/serial_port.h"
#include "hardware/platform/usb_socket_driver.h"
#include "hardware/serial_definition.h"
#include "hardware/trace.h"
#include "program/interpreter.h"
#include "program/key_state.h"
#include "program/line_list.h"
#include "program/output_lines.h"
#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/voltage_scale.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"
#include "usb_box_server.h"

using namespace kelvara;
using kelvara::test::BoxProcess;

namespace {

// Far above the longest exchange (three reads of 210 ms): anything longer is a hang.
constexpr double kHangMs = 1500;

struct Kind {
    const char* name;
    int32_t hardwareKind;
    const char* templateText;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

const Kind kKinds[] = {
    {"compulab", hkCompuLabCom, kSerialTemplate19200}, {"sios", hkSios, kSerialTemplate19200},
    {"ccontrol", hkCControl, kSerialTemplate19200},    {"zelle", hkZelle, kSerialTemplate9600},
    {"rsbox", hkRsBox, kSerialTemplate19200},          {"camface", hkCamface, kSerialTemplate19200},
};

// The kinds whose reads are one command and one reply.
const Kind kSingleReplyKinds[] = {kKinds[0], kKinds[1], kKinds[3], kKinds[5]};

double MillisecondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs the operation, fails the test when it hangs, and gives back its result.
int Bounded(const std::function<int()>& operation) {
    int r = 0;
    EXPECT_LT(MillisecondsOf([&] { r = operation(); }), kHangMs);
    return r;
}

// The emulator on COM1, opened as detection opens a port it found a box on.
struct SerialRig {
    SteadyClock clock;
    const Kind& kind;
    BoxProcess box;
    Device device{clock};
    explicit SerialRig(const Kind& k) : kind(k), box(k.name) { ::setenv("KELVARA_COM1", box.Link().c_str(), 1); }
    bool Attach() {
        if (device.OpenSerialPort(SerialDefinitionForPort(kind.templateText, 1)) != 1) return false;
        // Zeros end a command the box had begun when its plug was pulled.
        for (int i = 0; i < 11; ++i) device.SendSerialByte(0);
        device.DelayMs(10);
        device.HardwareKind = kind.hardwareKind;
        return true;
    }
    // What the window's pollers do on a read without answer.
    void NoHardClick() { device.CloseHardware(); }
};

// Pulls the box's plug from another thread after the given time.
class Unplugger {
public:
    Unplugger(BoxProcess& box, int afterMs)
        : thread([&box, afterMs, this] {
              // The moment of the fault, not a wait for something.
              std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
              done = box.Command("unplug", "unplugged");
          }) {}
    bool Join() {
        thread.join();
        return done;
    }

private:
    std::atomic<bool> done{false};
    std::thread thread;
};

int UnplugMoment(int iteration) { return 3 + (iteration * 37) % 70; }

// Counts the bytes the device sends, through its trace, while it lives.
class SentBytes {
public:
    SentBytes() : wasOn(TraceOn()) {
        SetTraceOn(true);
        previous = SetTraceSink([this](std::string_view line) {
            if (line.find(" > ") != std::string_view::npos) ++count;
        });
    }
    ~SentBytes() {
        SetTraceSink(previous);
        SetTraceOn(wasOn);
    }
    int Count() const { return count; }

private:
    bool wasOn;
    TraceSink previous;
    int count = 0;
};

// Reads the box's lines until it has received `bytes` bytes; false when they never came.
bool AwaitReceived(BoxProcess& box, int bytes) {
    for (int n = 0; n < bytes;) {
        const std::string l = box.NextLine();
        if (l.empty()) return false;
        if (l.rfind("received ", 0) == 0) ++n;
    }
    return true;
}

// Reads the box's lines until it has sent `replies` replies; false when they never came.
// A reply it has sent is at the port, where the next command's flush drops it.
bool AwaitSent(BoxProcess& box, int replies) {
    for (int n = 0; n < replies;) {
        const std::string l = box.NextLine();
        if (l.empty()) return false;
        if (l.rfind("sent ", 0) == 0) ++n;
    }
    return true;
}

class SerialFault : public ::testing::TestWithParam<Kind> {};

// The input/output page's poll: inputs, A, B; the first read without answer falls back.
TEST_P(SerialFault, UnplugDuringThePollFallsBackToTheSimulation) {
    SerialRig rig(GetParam());
    ASSERT_TRUE(rig.box.Started());
    for (int i = 0; i < 6; ++i) {
        const int a = 10 + i, b = 200 - i;
        ASSERT_TRUE(rig.box.Command("analog 1 " + std::to_string(a)));
        ASSERT_TRUE(rig.box.Command("analog 2 " + std::to_string(b)));
        ASSERT_TRUE(rig.Attach());
        EXPECT_EQ(rig.device.ReadAnalogInput(1), a);

        Unplugger unplugger(rig.box, UnplugMoment(i));
        bool fellBack = false;
        for (int poll = 0; poll < 400 && !fellBack; ++poll) {
            const int in = Bounded([&] { return rig.device.ReadDigitalInputs(); });
            const int ra = in < 0 ? -1 : Bounded([&] { return rig.device.ReadAnalogInput(1); });
            const int rb = ra < 0 ? -1 : Bounded([&] { return rig.device.ReadAnalogInput(2); });
            if (rb < 0) {
                rig.NoHardClick();
                fellBack = true;
                continue;
            }
            // Until the plug is pulled the answers are the box's own, never garbled.
            EXPECT_EQ(ra, a);
            EXPECT_EQ(rb, b);
        }
        ASSERT_TRUE(unplugger.Join());
        ASSERT_TRUE(fellBack);
        EXPECT_EQ(rig.device.HardwareKind, hkNone);
        EXPECT_EQ(rig.device.SerialHandle, nullptr);
        const int simulated = rig.device.ReadAnalogInput(1);
        EXPECT_GE(simulated, 0);
        EXPECT_LE(simulated, 255);
        ASSERT_TRUE(rig.box.Command("plug", "ready " + rig.box.Link()));
    }
}

struct FlagTimer final : RecorderTimer {
    bool enabled = false;
    void Enable() override { enabled = true; }
    void Disable() override { enabled = false; }
    bool Enabled() const override { return enabled; }
    void SetInterval(int) override {}
};

struct PlainSwitch final : RecorderSwitch {
    bool state = false;
    std::function<void()> onChange;
    bool StateOn() const override { return state; }
    void SetStateOn(bool on) override {
        if (on == state) return;
        state = on;
        if (onChange) onChange();
    }
};

// A Y-t sweep on the box: the samples taken before the plug was pulled stay as they were,
// and the sweep goes on with simulated inputs.
TEST_P(SerialFault, UnplugDuringAYtSweepKeepsTheSamplesTaken) {
    SerialRig rig(GetParam());
    ASSERT_TRUE(rig.box.Started());
    ASSERT_TRUE(rig.box.Command("analog 1 40"));
    ASSERT_TRUE(rig.box.Command("analog 2 90"));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(rig.Attach());
        VoltageScale scale;
        TDiagram diagram;
        YtRecorder::ApplyLayout(diagram);
        FlagTimer timer;
        PlainSwitch ytswitch;
        YtRecorder rec(rig.device, rig.clock, scale, diagram, timer, ytswitch);
        ytswitch.onChange = [&] { rec.ytswitchOff(); };
        rec.ReadAnalogInput = [&](int ch) { return Bounded([&] { return rig.device.ReadAnalogInput(ch); }); };
        int noHard = 0;
        rec.NoHardClick = [&] {
            ++noHard;
            rig.NoHardClick();
        };
        rec.TimeytChange(4); // 20 s: the sweep outlasts the test
        ytswitch.SetStateOn(true);
        ASSERT_TRUE(timer.enabled);

        rec.yttimerTimer();
        ASSERT_EQ(rec.YtCount, 1);
        Unplugger unplugger(rig.box, UnplugMoment(i));
        for (int tick = 0; tick < 600 && noHard == 0 && timer.enabled; ++tick) rec.yttimerTimer();
        ASSERT_TRUE(unplugger.Join());
        ASSERT_EQ(noHard, 1);
        const int kept = rec.YtCount;
        ASSERT_GT(kept, 0);
        const std::vector<YtSample> before(rec.YtSamples.begin(), rec.YtSamples.begin() + kept);
        for (const YtSample& s : before) {
            EXPECT_EQ(s.A, 40);
            EXPECT_EQ(s.B, 90);
        }
        for (int tick = 0; tick < 5; ++tick) rec.yttimerTimer();
        EXPECT_EQ(noHard, 1);
        EXPECT_EQ(rec.YtCount, kept + 5);
        for (int s = 0; s < kept; ++s) {
            EXPECT_EQ(rec.YtSamples[static_cast<size_t>(s)].A, before[static_cast<size_t>(s)].A);
            EXPECT_EQ(rec.YtSamples[static_cast<size_t>(s)].TimeMs, before[static_cast<size_t>(s)].TimeMs);
        }
        ASSERT_TRUE(rig.box.Command("plug", "ready " + rig.box.Link()));
    }
}

// An X-Y recording: the points drawn before the plug was pulled stay.
TEST_P(SerialFault, UnplugDuringAnXyRecordingKeepsThePoints) {
    SerialRig rig(GetParam());
    ASSERT_TRUE(rig.box.Started());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rig.Attach());
        VoltageScale scale;
        TDiagram diagram;
        XyRecorder::ApplyLayout(diagram);
        FlagTimer timer;
        PlainSwitch xyswitch;
        XyRecorder rec(rig.device, scale, diagram, timer, xyswitch, PlainNumbers);
        xyswitch.onChange = [&] {
            if (xyswitch.state) rec.xyswitchOn();
        };
        rec.ReadAnalogInput = [&](int ch) { return Bounded([&] { return rig.device.ReadAnalogInput(ch); }); };
        int noHard = 0;
        rec.NoHardClick = [&] {
            ++noHard;
            rig.NoHardClick();
        };
        xyswitch.SetStateOn(true);
        // Three points where the box stands at three places.
        for (int p = 0; p < 3; ++p) {
            ASSERT_TRUE(rig.box.Command("analog 1 " + std::to_string(20 + p)));
            ASSERT_TRUE(rig.box.Command("analog 2 " + std::to_string(120 - p)));
            rec.xytimerTimer();
        }
        ASSERT_EQ(rec.XyCount, 3);

        Unplugger unplugger(rig.box, UnplugMoment(i));
        for (int tick = 0; tick < 600 && noHard == 0; ++tick) rec.xytimerTimer();
        ASSERT_TRUE(unplugger.Join());
        ASSERT_EQ(noHard, 1);
        EXPECT_EQ(rec.XyCount, 3); // the box stood still: no more points
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(rec.XyPoints[static_cast<size_t>(p)].A, 20 + p);
            EXPECT_EQ(rec.XyPoints[static_cast<size_t>(p)].B, 120 - p);
        }
        // The recording goes on with simulated inputs behind the kept points.
        rec.xytimerTimer();
        EXPECT_EQ(noHard, 1);
        EXPECT_EQ(rec.XyCount, 4);
        EXPECT_EQ(rec.XyPoints[2].A, 22);
        ASSERT_TRUE(rig.box.Command("plug", "ready " + rig.box.Link()));
    }
}

// A program run does not fall back: its reads give -1, the run goes on to its end and
// the program is the same afterwards.
TEST_P(SerialFault, UnplugDuringAProgramRunReadsMinusOneAndKeepsTheProgram) {
    SerialRig rig(GetParam());
    ASSERT_TRUE(rig.box.Started());
    ASSERT_TRUE(rig.box.Command("analog 1 77"));
    const std::vector<std::string> program = {"PROGRAMM", " Wiederhole", " \tSchreibe A-Eingang",
                                              " Bis Durchl\xE4ufe = 60", "ENDE."};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rig.Attach());
        TableKeyState keys;
        VectorLineList list(program);
        VectorOutputLines output;
        Interpreter interpreter(rig.device, rig.clock, keys, PlainNumbers);
        interpreter.ResetRun(0);
        bool ended = false;
        const auto step = [&] { return interpreter.ExecuteStep(output, list) == StepResult::Continue ? 0 : 1; };
        // The first pass reads the box before the plug may go.
        while (output.lines.empty() && !ended) ended = Bounded(step) == 1;
        Unplugger unplugger(rig.box, UnplugMoment(i));
        for (int n = 0; n < 2000 && !ended; ++n) ended = Bounded(step) == 1;
        ASSERT_TRUE(unplugger.Join());
        EXPECT_TRUE(ended);
        EXPECT_EQ(rig.device.HardwareKind, GetParam().hardwareKind);

        // The box's value until the plug went, -1 from then on.
        ASSERT_FALSE(output.lines.empty());
        EXPECT_EQ(output.lines.front(), "77");
        EXPECT_EQ(output.lines.back(), "-1");
        bool gone = false;
        for (const auto& l : output.lines) {
            if (l == "-1") gone = true;
            else EXPECT_TRUE(!gone && l == "77") << l;
        }
        ASSERT_EQ(list.Count(), static_cast<int>(program.size()));
        for (int l = 0; l < list.Count(); ++l) EXPECT_EQ(list.Line(l), program[static_cast<size_t>(l)]);
        rig.device.CloseHardware();
        ASSERT_TRUE(rig.box.Command("plug", "ready " + rig.box.Link()));
    }
}

// Random answers: every operation returns within its limits and in its range; once the
// box answers right again, so does the program.
TEST_P(SerialFault, ABoxAnsweringGarbageNeverDerailsTheProgram) {
    SerialRig rig(GetParam());
    ASSERT_TRUE(rig.box.Started());
    ASSERT_TRUE(rig.box.Command("analog 1 123"));
    ASSERT_TRUE(rig.Attach());
    ASSERT_TRUE(rig.box.Command("garbage on"));
    SentBytes sent;
    const bool zelle = GetParam().hardwareKind == hkZelle;
    for (int i = 0; i < 3; ++i) {
        const int a = Bounded([&] { return rig.device.ReadAnalogInput(1 + i % 2); });
        EXPECT_TRUE(a >= -1 && a <= 255) << a;
        const int in = Bounded([&] { return rig.device.ReadDigitalInputs(); });
        EXPECT_TRUE(in >= -1 && in <= (zelle ? 15 : 255)) << in;
        Bounded([&] {
            rig.device.WriteDigitalOutputs(i * 5);
            rig.device.WriteAnalogOutput(1, i);
            return 0;
        });
        const int start = Bounded([&] { return rig.device.ReadStartButton(); });
        EXPECT_TRUE(zelle ? start >= 0 && start <= 2 : start == 0 || start == 128) << start;
    }
    EXPECT_EQ(rig.device.GetDigitalOutputs(), 10);
    // Every byte served means every garbage reply written (they are not delayed), so
    // none can land after the next command's flush.
    ASSERT_GT(sent.Count(), 0);
    ASSERT_TRUE(AwaitReceived(rig.box, sent.Count()));
    ASSERT_TRUE(rig.box.Command("garbage off"));
    EXPECT_EQ(rig.device.ReadAnalogInput(1), 123);
    EXPECT_EQ(rig.device.HardwareKind, GetParam().hardwareKind);
}

class InputsFault : public ::testing::TestWithParam<Kind> {};

// A bit sweep: the samples of the input byte taken so far stay.
TEST_P(InputsFault, UnplugDuringABitSweepKeepsTheSamplesTaken) {
    SerialRig rig(GetParam());
    ASSERT_TRUE(rig.box.Started());
    ASSERT_TRUE(rig.box.Command("inputs 165"));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(rig.Attach());
        TDiagram diagram;
        BitRecorder::ApplyLayout(diagram);
        FlagTimer timer;
        PlainSwitch ddswitch;
        BitRecorder rec(rig.device, rig.clock, diagram, timer, ddswitch);
        ddswitch.onChange = [&] { rec.ddswitchOff(); };
        rec.ReadDigitalInputs = [&] { return Bounded([&] { return rig.device.ReadDigitalInputs(); }); };
        int noHard = 0;
        rec.NoHardClick = [&] {
            ++noHard;
            rig.NoHardClick();
        };
        rec.timeddChange(4); // 20 s
        ddswitch.SetStateOn(true);
        ASSERT_TRUE(timer.enabled);

        rec.ddtimerTimer();
        ASSERT_EQ(rec.BitCount, 1);
        Unplugger unplugger(rig.box, UnplugMoment(i));
        for (int tick = 0; tick < 2000 && noHard == 0 && timer.enabled; ++tick) rec.ddtimerTimer();
        ASSERT_TRUE(unplugger.Join());
        ASSERT_EQ(noHard, 1);
        const int kept = rec.BitCount;
        ASSERT_GT(kept, 0);
        for (int s = 0; s < kept; ++s) EXPECT_EQ(rec.BitSamples[static_cast<size_t>(s)].Inputs, 165);
        for (int tick = 0; tick < 5; ++tick) rec.ddtimerTimer();
        EXPECT_EQ(noHard, 1);
        EXPECT_EQ(rec.BitCount, kept + 5);
        for (int s = 0; s < kept; ++s) EXPECT_EQ(rec.BitSamples[static_cast<size_t>(s)].Inputs, 165);
        ASSERT_TRUE(rig.box.Command("plug", "ready " + rig.box.Link()));
    }
}

// The Zelle's input read never fails (no answer reads as no input set): it is left out.
const Kind kInputsFailKinds[] = {kKinds[0], kKinds[1], kKinds[2], kKinds[4], kKinds[5]};
INSTANTIATE_TEST_SUITE_P(KindsWhoseInputsFail, InputsFault, ::testing::ValuesIn(kInputsFailKinds),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(EveryKind, SerialFault, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

class LateBox : public ::testing::TestWithParam<Kind> {};

// A reply within 210 ms is taken; a later one reads as no answer, and when it comes it is
// not taken as the answer to the next command.
TEST_P(LateBox, AReplyAfterTheReadGaveUpAnswersNothing) {
    SerialRig rig(GetParam());
    ASSERT_TRUE(rig.box.Started());
    ASSERT_TRUE(rig.Attach());
    for (int i = 0; i < 2; ++i) {
        const int a = 30 + i, b = 60 + i;
        ASSERT_TRUE(rig.box.Command("analog 1 " + std::to_string(a)));
        ASSERT_TRUE(rig.box.Command("analog 2 " + std::to_string(b)));
        ASSERT_TRUE(rig.box.Command("delay 120"));
        EXPECT_EQ(Bounded([&] { return rig.device.ReadAnalogInput(1); }), a);
        ASSERT_TRUE(rig.box.Command("delay 280"));
        EXPECT_EQ(Bounded([&] { return rig.device.ReadAnalogInput(1); }), -1);
        ASSERT_TRUE(AwaitSent(rig.box, 1)); // the late reply
        ASSERT_TRUE(rig.box.Command("delay 0"));
        EXPECT_EQ(rig.device.ReadAnalogInput(2), b);
        EXPECT_EQ(rig.device.ReadAnalogInput(1), a);
    }
    rig.box.Drain();
}

INSTANTIATE_TEST_SUITE_P(OneReplyKinds, LateBox, ::testing::ValuesIn(kSingleReplyKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The RS-Box reads in three exchanges: a box late on each gives no answer, in time, and
// its late bytes answer nothing afterwards. (A reply that lands while the next read of
// the same sequence waits cannot be told from that read's answer: the box's bytes carry
// no frame. So the delay here outlasts the whole sequence.)
TEST(LateRsBox, ReadsNoAnswerWithinThreeTimeOuts) {
    SerialRig rig(kKinds[4]);
    ASSERT_TRUE(rig.box.Started());
    ASSERT_TRUE(rig.Attach());
    ASSERT_TRUE(rig.box.Command("delay 1000"));
    EXPECT_EQ(Bounded([&] { return rig.device.ReadAnalogInput(1); }), -1);
    ASSERT_TRUE(AwaitSent(rig.box, 3)); // the three late bytes
    ASSERT_TRUE(rig.box.Command("delay 0"));
    ASSERT_TRUE(rig.box.Command("analog 1 99"));
    EXPECT_EQ(rig.device.ReadAnalogInput(1), 99);
}

// The search meets a box on COM1 that goes away while it is being probed: it takes the
// box or finds nothing, in the probes' own time, and finds the box once it is back. A
// Camface answers only the last probe, so the plug goes during the earlier ones too.
TEST(SerialDetectionFault, UnplugDuringTheSearch) {
    SerialRig rig(kKinds[5]);
    ASSERT_TRUE(rig.box.Started());
    for (const char* other : {"KELVARA_COM2", "KELVARA_COM3", "KELVARA_COM4"}) ::setenv(other, "", 1);
    UsbSocketDriver noUsb{"/nonexistent-kelvara-usb"};
    rig.device.SetUsbDriver(noUsb);
    for (int i = 0; i < 3; ++i) {
        rig.device.CloseHardware();
        Unplugger unplugger(rig.box, 40 + 300 * i);
        THardwareKind found = hkNone;
        // Five probes of at most two reads each: far below this.
        EXPECT_LT(MillisecondsOf([&] { found = DetectHardware(rig.device); }), 5 * 2 * 210 + 1000);
        ASSERT_TRUE(unplugger.Join());
        EXPECT_TRUE(found == hkNone || found == hkCamface) << found;
        EXPECT_EQ(rig.device.HardwareKind, found);
        rig.device.CloseHardware();
        ASSERT_TRUE(rig.box.Command("plug", "ready " + rig.box.Link()));
        EXPECT_EQ(DetectHardware(rig.device), hkCamface);
        EXPECT_EQ(rig.device.ActiveComPort(), 1);
    }
}

// --- USB ---

class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/kelvara-fault-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

// No serial ports: the search ends after USB.
class NoSerialPorts final : public SerialPortOpener {
public:
    std::unique_ptr<SerialPort> Open(const std::string&) override { return nullptr; }
};

struct UsbRig {
    NoSerialPorts noSerial;
    TempFolder folder;
    box::UsbBoxServer server{folder.path, 0, [](const std::string&) {}};
    UsbSocketDriver driver{folder.path};
    SteadyClock clock;
    Device device{clock};
    UsbRig() {
        device.SetUsbDriver(driver);
        device.SetSerialPortOpener(&noSerial);
        if (server.Start()) server.RunInBackground();
    }
};

// A request in flight when the box goes: it fails at once, the kind drops, and the
// poller's next reads are simulated.
TEST(UsbFault, UnplugDuringRequestsFallsBackToTheSimulation) {
    UsbRig rig;
    ASSERT_TRUE(rig.server.Plugged());
    rig.server.SetAnalog(1, 150);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(SelectUsbDevice(rig.device, 0));
        ASSERT_EQ(rig.device.ReadAnalogInput(1), 150);
        std::thread unplug([&] {
            // The moment of the fault, not a wait for something.
            std::this_thread::sleep_for(std::chrono::milliseconds(UnplugMoment(i)));
            rig.server.Unplug();
        });
        bool failed = false;
        for (int poll = 0; poll < 2000 && !failed; ++poll) {
            const int in = Bounded([&] { return rig.device.ReadDigitalInputs(); });
            const int a = in < 0 ? -1 : Bounded([&] { return rig.device.ReadAnalogInput(1); });
            if (a < 0) {
                rig.device.CloseHardware();
                failed = true;
            } else {
                EXPECT_EQ(a, 150);
            }
        }
        unplug.join();
        ASSERT_TRUE(failed);
        EXPECT_EQ(rig.device.HardwareKind, hkNone);
        const int simulated = rig.device.ReadAnalogInput(1);
        EXPECT_TRUE(simulated >= 0 && simulated <= 255);
        ASSERT_TRUE(rig.server.Plug());
    }
}

// The search meets a box that goes away in the middle: it finds it or it does not, and
// once it is gone it finds nothing.
TEST(UsbFault, UnplugDuringDetection) {
    UsbRig rig;
    ASSERT_TRUE(rig.server.Plugged());
    for (int i = 0; i < 8; ++i) {
        std::thread unplug([&] {
            // The moment of the fault, not a wait for something.
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 4));
            rig.server.Unplug();
        });
        for (int search = 0; search < 4; ++search) {
            rig.device.HardwareKind = hkNone;
            const int found = Bounded([&] { return DetectHardware(rig.device); });
            EXPECT_TRUE(found == hkNone || found == hkCompuLabUsb) << found;
            EXPECT_EQ(rig.device.HardwareKind, found);
        }
        unplug.join();
        rig.device.HardwareKind = hkNone;
        EXPECT_EQ(DetectHardware(rig.device), hkNone);
        ASSERT_TRUE(rig.server.Plug());
        rig.device.HardwareKind = hkNone;
        EXPECT_EQ(DetectHardware(rig.device), hkCompuLabUsb);
    }
}

} // namespace
