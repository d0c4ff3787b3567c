// The Arduino firmware on its simulated chip (kelvara-avr-box), reached as a user's
// program reaches a board: the real termios transport and search, and kelvara-cli as a
// process, through KELVARA_COM1..4.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "box_process.h"
#include "common/clock.h"
#include "doubles/scripted_user_prompt.h"
#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/serial_definition.h"
#include "temp_folder.h"

using namespace kelvara;
using kelvara::test::BoxProcess;
using kelvara::test::TempFolder;

namespace {

constexpr char kUno[] = KELVARA_FIRMWARE_ELF_UNO;
constexpr char kMega[] = KELVARA_FIRMWARE_ELF_MEGA;

std::unique_ptr<BoxProcess> StartBoard(const char* elf) {
    return std::make_unique<BoxProcess>(BoxProcess::Program{{KELVARA_AVR_BOX_EXECUTABLE, "--firmware", elf}});
}

// COM1 on the board, the other ports and USB empty, so that nothing else is found.
struct Place {
    TempFolder folder;
    explicit Place(const std::string& com1) {
        std::filesystem::create_directory(folder.path + "/usb");
        ::setenv("KELVARA_USB_DIR", (folder.path + "/usb").c_str(), 1);
        ::unsetenv("KELVARA_TRACE");
        ::setenv("KELVARA_COM1", com1.c_str(), 1);
        for (int n = 2; n <= 4; ++n) ::setenv(("KELVARA_COM" + std::to_string(n)).c_str(), "", 1);
    }
};

// The board taken as the search takes it, with the device on its port.
struct Rig {
    std::unique_ptr<BoxProcess> board;
    Place place;
    SteadyClock clock;
    Device device{clock};
    explicit Rig(const char* elf) : board(StartBoard(elf)), place(board->Link()) {}
    bool Found() { return board->Started() && ProbeAt19200Baud(device, 1) && device.HardwareKind == hkSios; }
};

// Every line of a command's standard output.
std::vector<std::string> RunCli(const std::string& arguments) {
    const std::string command = "LC_ALL=C " + std::string(KELVARA_CLI_EXECUTABLE) + " " + arguments + " 2>/dev/null";
    std::vector<std::string> lines;
    std::FILE* out = ::popen(command.c_str(), "r");
    if (!out) return lines;
    char buf[512];
    while (std::fgets(buf, sizeof buf, out)) {
        std::string l = buf;
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        lines.push_back(l);
    }
    ::pclose(out);
    return lines;
}

bool Saw(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// ---- The SIOS table, one exchange each -------------------------------------------------

struct AnalogCase {
    int channel;
    int counts;
};

class ArduinoAnalog : public ::testing::TestWithParam<const char*> {};

// The voltage of the counts at the ADC pin comes back as those counts, within the ADC's
// own rounding; C and D are the Nano's A6/A7, the Mega's A2/A3.
TEST_P(ArduinoAnalog, EachInputReadsTheCountsOfItsVoltage) {
    Rig rig(GetParam());
    ASSERT_TRUE(rig.Found());
    const AnalogCase cases[] = {{1, 0}, {1, 255}, {1, 37}, {2, 200}, {2, 51}, {3, 128}, {4, 1}, {4, 254}};
    for (const auto& c : cases) {
        ASSERT_TRUE(rig.board->Command("analog " + std::to_string(c.channel) + " " + std::to_string(c.counts)));
        const int read = rig.device.ReadAnalogInput(c.channel);
        EXPECT_NEAR(read, c.counts, 1) << "input " << c.channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, ArduinoAnalog, ::testing::Values(kUno, kMega));

class ArduinoDigital : public ::testing::TestWithParam<const char*> {};

// A pressed button (its pin at GND) reads 1; the outputs' pins follow the byte.
TEST_P(ArduinoDigital, InputsAndOutputsFollowTheirBytes) {
    Rig rig(GetParam());
    ASSERT_TRUE(rig.Found());
    for (const int v : {1, 2, 128, 0x5A, 165, 255, 0}) {
        ASSERT_TRUE(rig.board->Command("inputs " + std::to_string(v)));
        EXPECT_EQ(rig.device.ReadDigitalInputs(), v);
    }
    for (const int v : {1, 4, 128, 0x5A, 255, 0}) {
        rig.device.WriteDigitalOutputs(v);
        EXPECT_FALSE(rig.board->LinesUntil("outputs " + std::to_string(v)).empty()) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, ArduinoDigital, ::testing::Values(kUno, kMega));

// The Mega drives both analog outputs (PWM) and the control port.
TEST(ArduinoMega, AnalogOutputsAndControlPortTakeTheirValues) {
    Rig rig(kMega);
    ASSERT_TRUE(rig.Found());
    const struct {
        int channel, value;
    } cases[] = {{1, 200}, {2, 17}, {1, 0}, {2, 255}, {1, 128}};
    for (const auto& c : cases) {
        rig.device.WriteAnalogOutput(c.channel, c.value);
        EXPECT_FALSE(
            rig.board->LinesUntil("analog-output " + std::to_string(c.channel) + " " + std::to_string(c.value)).empty())
            << c.channel << " " << c.value;
    }
    for (const int v : {1, 0, 1}) {
        rig.device.WriteControlPort(v);
        EXPECT_FALSE(rig.board->LinesUntil("control-port " + std::to_string(v)).empty()) << v;
    }
}

// Where the Uno has no pin, the command still takes its value byte: the value is never
// read as a command of its own (32 would be answered with the input byte).
TEST(ArduinoUno, CommandsWithoutPinsSwallowTheirValue) {
    Rig rig(kUno);
    ASSERT_TRUE(rig.Found());
    ASSERT_TRUE(rig.board->Command("inputs 99"));
    rig.device.WriteAnalogOutput(1, 32);
    rig.device.WriteAnalogOutput(2, 48);
    rig.device.WriteControlPort(32);
    EXPECT_EQ(rig.device.ReadSerialByte(), -1);
    EXPECT_EQ(rig.device.ReadDigitalInputs(), 99);
}

// Bytes the box does not know get no answer, and the board goes on answering after them.
TEST(ArduinoUno, UnknownBytesAreIgnored) {
    Rig rig(kUno);
    ASSERT_TRUE(rig.Found());
    ASSERT_TRUE(rig.board->Command("inputs 7"));
    for (const int b : {0, 2, 99, 211, 255}) rig.device.SendSerialByte(b);
    EXPECT_EQ(rig.device.ReadSerialByte(), -1);
    EXPECT_EQ(rig.device.ReadDigitalInputs(), 7);
}

// A command whose value never came is dropped once the read of its reply has given up,
// so the next command is a command again and not the missing value.
TEST(ArduinoUno, ACommandCutShortIsDroppedAfterItsTimeOut) {
    Rig rig(kUno);
    ASSERT_TRUE(rig.Found());
    ASSERT_TRUE(rig.board->Command("inputs 42"));
    rig.device.WriteDigitalOutputs(3);
    ASSERT_FALSE(rig.board->LinesUntil("outputs 3").empty());
    for (const int command : {16, 14}) {
        rig.device.SendSerialByte(command);
        EXPECT_EQ(rig.device.ReadSerialByte(), -1);
        EXPECT_EQ(rig.device.ReadDigitalInputs(), 42) << command;
    }
    rig.device.WriteDigitalOutputs(5);
    const auto lines = rig.board->LinesUntil("outputs 5");
    ASSERT_FALSE(lines.empty());
    EXPECT_FALSE(Saw(lines, "outputs 32"));
}

// ---- The search ------------------------------------------------------------------------

// Every probe of the search reaches each board (Ctrl held, each find refused, four
// boards on COM1..COM4); afterwards each is found and answers as a SIOS.
TEST(ArduinoSearch, TheProbesOfOtherBoxKindsNeverLeaveTheBoardStuck) {
    std::unique_ptr<BoxProcess> boards[4];
    for (auto& b : boards) {
        b = StartBoard(kUno);
        ASSERT_TRUE(b->Started());
    }
    Place place(boards[0]->Link());
    for (int n = 2; n <= 4; ++n) ::setenv(("KELVARA_COM" + std::to_string(n)).c_str(), boards[n - 1]->Link().c_str(), 1);
    SteadyClock clock;
    Device device(clock);
    ScriptedUserPrompt refuse;
    refuse.ctrlHeld = true;
    device.SetUserPrompt(refuse);
    EXPECT_EQ(DetectHardware(device), hkNone);
    std::vector<std::string> asked;
    for (const auto& q : refuse.asked) asked.push_back(q.caption);
    EXPECT_EQ(asked, (std::vector<std::string>{"SIOS an COM1", "SIOS an COM2", "SIOS an COM3", "SIOS an COM4"}));

    refuse.ctrlHeld = false;
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(boards[n - 1]->Command("inputs " + std::to_string(70 + n)));
        ASSERT_TRUE(ProbeAt19200Baud(device, n)) << "COM" << n;
        EXPECT_EQ(device.ReadDigitalInputs(), 70 + n) << "COM" << n;
    }
}

// The other kinds' commands, at the board's own rate, on the port a search found it on;
// the next search finds it again as a SIOS.
TEST(ArduinoSearch, TheCommandsOfOtherBoxKindsNeverLeaveTheBoardStuck) {
    Rig rig(kUno);
    ASSERT_TRUE(rig.Found());
    for (const int32_t kind : {hkCompuLabCom, hkZelle, hkRsBox, hkCamface}) {
        rig.device.HardwareKind = kind;
        rig.device.ReadAnalogInput(2);
        rig.device.ReadDigitalInputs();
        rig.device.WriteDigitalOutputs(16);
        rig.device.WriteAnalogOutput(1, 16);
        rig.device.WriteAnalogOutput(2, 14);
        rig.device.WriteControlPort(1);
    }
    ASSERT_TRUE(rig.board->Command("inputs 77"));
    EXPECT_EQ(DetectHardware(rig.device), hkSios);
    EXPECT_EQ(rig.device.ReadDigitalInputs(), 77);
}

// ---- kelvara-cli -----------------------------------------------------------------------

TEST(ArduinoCli, DetectFindsTheBoardOnCom1) {
    auto board = StartBoard(kUno);
    ASSERT_TRUE(board->Started());
    Place place(board->Link());
    EXPECT_EQ(RunCli("detect"), std::vector<std::string>{"Hardware: SIOS an Com1."});
}

// A program that writes the inputs and sets the outputs, at Turbo 5.
TEST(ArduinoCli, RunReadsTheInputsAndSetsTheOutputs) {
    auto board = StartBoard(kUno);
    ASSERT_TRUE(board->Started());
    Place place(board->Link());
    ASSERT_TRUE(board->Command("analog 1 102"));
    ASSERT_TRUE(board->Command("analog 2 205"));
    ASSERT_TRUE(board->Command("inputs 9"));
    const std::string file = place.folder.path + "/messen.kvp";
    std::ofstream(file, std::ios::binary) << "[Wekta]\r\nPROGRAMM\r\n Schreibe A-Eingang\r\n Schreibe B-Eingang\r\n"
                                             " Schreibe Eing\xE4nge\r\n Ausg\xE4nge = 165\r\n Ausgang 7 = O\r\nENDE.\r\n";
    const auto lines = RunCli("run " + file + " --turbo 5");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(std::atoi(lines[0].c_str()), 102, 1) << lines[0];
    EXPECT_NEAR(std::atoi(lines[1].c_str()), 205, 1) << lines[1];
    EXPECT_EQ(lines[2], "9");
    const auto pins = board->LinesUntil("outputs 165");
    ASSERT_FALSE(pins.empty());
    EXPECT_FALSE(board->LinesUntil("outputs 37").empty());
}

// record yt writes the board's voltages, 51 counts to the volt.
TEST(ArduinoCli, RecordYtWritesTheVoltagesAtTheAdc) {
    auto board = StartBoard(kUno);
    ASSERT_TRUE(board->Started());
    Place place(board->Link());
    ASSERT_TRUE(board->Command("analog 1 153"));
    ASSERT_TRUE(board->Command("analog 2 51"));
    const auto lines = RunCli("record yt --time-base 0 --channel AB");
    // One second of samples, one every 20 ms; a machine under load may take fewer before
    // the time base has run out, and two late ones within the same hundredth.
    ASSERT_FALSE(lines.empty());
    ASSERT_LE(lines.size(), 50u);
    double last = -1;
    for (const auto& l : lines) {
        double t = 0, a = 0, b = 0;
        ASSERT_EQ(std::sscanf(l.c_str(), "%lf\t%lf\t%lf", &t, &a, &b), 3) << l;
        EXPECT_GE(t, last) << l;
        last = t;
        EXPECT_NEAR(a, 3.0, 1.0 / 51 + 0.005) << l;
        EXPECT_NEAR(b, 1.0, 1.0 / 51 + 0.005) << l;
    }
}

// ---- Faults ----------------------------------------------------------------------------

// The input/output page's poll on the board; the plug is pulled and the poll falls back
// to the simulation as for any box. Plugged in again, the board restarts and is found.
TEST(ArduinoFault, UnplugDuringThePollFallsBackToTheSimulation) {
    Rig rig(kUno);
    ASSERT_TRUE(rig.board->Command("analog 1 60"));
    ASSERT_TRUE(rig.Found());
    // The plug goes at some moment within the exchanges of a poll, not between two.
    std::atomic<bool> unplugged{false};
    std::thread unplug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(23));
        unplugged = rig.board->Command("unplug", "unplugged");
    });
    bool fellBack = false;
    for (int poll = 0; poll < 200 && !fellBack; ++poll) {
        const int in = rig.device.ReadDigitalInputs();
        const int a = in < 0 ? -1 : rig.device.ReadAnalogInput(1);
        const int b = a < 0 ? -1 : rig.device.ReadAnalogInput(2);
        if (b < 0) {
            rig.device.CloseHardware();
            fellBack = true;
            continue;
        }
        EXPECT_NEAR(a, 60, 1);
    }
    unplug.join();
    ASSERT_TRUE(unplugged);
    ASSERT_TRUE(fellBack);
    EXPECT_EQ(rig.device.HardwareKind, hkNone);
    const int simulated = rig.device.ReadAnalogInput(1);
    EXPECT_GE(simulated, 0);
    EXPECT_LE(simulated, 254);
    ASSERT_TRUE(rig.board->Command("plug", "ready " + rig.board->Link()));
    EXPECT_EQ(DetectHardware(rig.device), hkSios);
    EXPECT_NEAR(rig.device.ReadAnalogInput(1), 60, 1);
}

} // namespace
