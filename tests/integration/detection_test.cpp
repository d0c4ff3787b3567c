// The search as a user meets it: kelvara-box on pseudo-terminals behind KELVARA_COM1..4,
// CompuLABs on the USB stand-in, the real termios transport and socket driver, and
// kelvara-cli detect as a process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "box_process.h"
#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/hardware_status_text.h"
#include "doubles/scripted_user_prompt.h"
#include "usb_box_server.h"

using namespace kelvara;
using kelvara::box::UsbBoxServer;
using kelvara::test::BoxProcess;
namespace fs = std::filesystem;

namespace {

// An empty USB folder and COM1..COM4 led to paths that do not exist, so nothing on
// this machine is found; a test then puts boxes where it wants them.
class SearchPlace {
public:
    // The settings go into this process's environment, which children copy when they are forked.
    // So a SearchPlace must exist before a UsbBoxProcess or RunCli that is to use it.
    SearchPlace() {
        char name[] = "/tmp/kelvara-detect-test-XXXXXX";
        dir = ::mkdtemp(name);
        fs::create_directory(UsbFolder());
        ::setenv("KELVARA_USB_DIR", UsbFolder().c_str(), 1);
        ::unsetenv("KELVARA_TRACE"); // standard error is compared
        // The paths lie in the fresh folder, as in "<dir>/missing1", so they cannot name a real
        // device.
        for (int n = 1; n <= 4; ++n) SetPort(n, dir + "/missing" + std::to_string(n));
    }
    // The variables stay set after the folder is gone; the next SearchPlace overwrites them.
    ~SearchPlace() { fs::remove_all(dir); }
    std::string UsbFolder() const { return dir + "/usb"; }
    void SetPort(int n, const std::string& path) {
        ::setenv(("KELVARA_COM" + std::to_string(n)).c_str(), path.c_str(), 1);
    }
    std::string dir;
};

// exitCode stays -1 when the program was ended by a signal; out and err hold everything it wrote.
struct Result {
    int exitCode = -1;
    std::string out, err;
};

// A file that cannot be opened reads as "".
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// kelvara-cli with these arguments, `input` on its standard input.
Result RunCli(const std::vector<std::string>& args, const std::string& input, const std::string& dir) {
    // The names are the same on each call, so a second run in the same folder overwrites the files
    // of the first; the Result holds its own copies.
    const std::string inPath = dir + "/in", outPath = dir + "/out", errPath = dir + "/err";
    // The unnamed stream is closed at the end of this statement, so the input is on disk before
    // the child opens it.
    std::ofstream(inPath) << input;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Files instead of pipes: the parent can simply wait for the exit, and no amount of output
        // can block the child on a full pipe.
        std::freopen(inPath.c_str(), "r", stdin);
        std::freopen(outPath.c_str(), "w", stdout);
        std::freopen(errPath.c_str(), "w", stderr);
        std::vector<std::string> all = {KELVARA_CLI_EXECUTABLE};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers lead into the strings of `all`, which must not change between here and
        // execv.
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Result r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 127 here means that execv itself failed.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    return r;
}

// One row for each way a box can be found. Status and caption are kept apart because their wording
// differs, as in "Vermutlich RS-Box" against "RSBOX".
struct Kind {
    const char* name;
    std::vector<std::string> args;
    int32_t kind;
    const char* status;  // before the port number
    const char* caption; // asked with --confirm, before the port number
};

// GoogleTest finds this by argument type and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// The C-Control stands here twice: at 9600 baud the status text is the same, but the caption is
// spelled differently, which shows that another probe found it.
const Kind kKinds[] = {
    {"compulab", {}, hkCompuLabCom, "Hardware: CompuLab an Com", "CompuLAB an COM"},
    {"sios", {}, hkSios, "Hardware: SIOS an Com", "SIOS an COM"},
    {"ccontrol", {}, hkCControl, "Hardware: C-Control an Com", "CControl an COM"},
    {"ccontrol", {"--baud", "9600"}, hkCControl, "Hardware: C-Control an Com", "CCONTROL an COM"},
    {"zelle", {}, hkZelle, "Hardware: Zelle an Com", "Zelle an COM"},
    {"rsbox", {}, hkRsBox, "Hardware: Vermutlich RS-Box an Com", "RSBOX an COM"},
    {"camface", {}, hkCamface, "Hardware: Camface an Com", "CAMFACE an COM"},
};

// Test names within a suite must be unique: the suffix tells the two "ccontrol" rows apart. It is
// added for any arguments, whatever they are.
std::string NameOf(const Kind& k) { return std::string(k.name) + (k.args.empty() ? "" : "_9600"); }

// Seven rows on four ports make 28 tests; Combine hands over each pair as a tuple.
class EveryKindOnEveryPort : public ::testing::TestWithParam<std::tuple<Kind, int>> {};

TEST_P(EveryKindOnEveryPort, IsFoundTakenAndGivenOutputsOff) {
    const auto& [k, port] = GetParam();
    SearchPlace place;
    BoxProcess box(k.name, k.args);
    ASSERT_TRUE(box.Started());
    ASSERT_TRUE(box.Command("inputs 255")); // a box that answers 211 above 0 is an RS-Box
    place.SetPort(port, box.Link());
    SteadyClock clock;
    Device device(clock);
    // A value other than 0, so that the 0 expected below must come from the search and not from
    // the start state.
    device.LastOutputByte = 6;

    EXPECT_EQ(DetectHardware(device), k.kind);
    EXPECT_EQ(device.ActiveComPort(), port);
    EXPECT_NE(device.SerialHandle, nullptr);
    // For the SIOS on port 2 this is "Hardware: SIOS an Com2."
    EXPECT_EQ(HardwareStatusText(device), k.status + std::to_string(port) + ".");
    EXPECT_EQ(device.GetDigitalOutputs(), 0);
    // The device's own record of its outputs is checked above; this line proves that the 0 reached
    // the box.
    EXPECT_FALSE(box.LinesUntil("outputs 0").empty());
    // The port stays the box's: it answers at the rate it was found at.
    ASSERT_TRUE(box.Command("inputs 3"));
    EXPECT_EQ(device.ReadDigitalInputs(), 3);
}

INSTANTIATE_TEST_SUITE_P(Integration, EveryKindOnEveryPort,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Values(1, 2, 3, 4)),
                         [](const auto& info) {
                             // Gives names such as "sios_com2" or "ccontrol_9600_com4".
                             return NameOf(std::get<0>(info.param)) + "_com" +
                                    std::to_string(std::get<1>(info.param));
                         });

// What the box was sent, as its log says: a byte, and whether it was understood.
std::vector<std::string> Received(const std::vector<std::string>& lines) {
    std::vector<std::string> got;
    // rfind from position 0 tests the beginning of the line. "received 0" is left out because each
    // probe sends a run of zero bytes first, which would bury the bytes that matter.
    for (const auto& l : lines)
        if (l.rfind("received ", 0) == 0 && l.rfind("received 0", 0) != 0) got.push_back(l);
    return got;
}

// A box that keeps silent on COM1, one of the given kind on COM2.
struct SilentThenAnswering {
    // The order of the members counts: the place is built first and destroyed last, and both boxes
    // have reported ready or failed before their links are set as ports.
    SearchPlace place;
    BoxProcess silent{"sios"};
    BoxProcess box;
    explicit SilentThenAnswering(const std::string& kind) : box(kind) {
        place.SetPort(1, silent.Link());
        place.SetPort(2, box.Link());
    }
    // Must be called before the search, since it is what silences the first box; && keeps the
    // command from a box that did not start.
    bool Ready() { return silent.Started() && box.Started() && silent.Command("silent"); }
};

TEST(Detection, ACamfaceOnCom2IsFoundAfterTheThreeOtherProbesOfCom2) {
    SilentThenAnswering rig("camface");
    ASSERT_TRUE(rig.Ready());
    BoxProcess& silent = rig.silent;
    BoxProcess& camface = rig.box;
    SteadyClock clock;
    Device device(clock);

    EXPECT_EQ(DetectHardware(device), hkCamface);
    EXPECT_EQ(device.ActiveComPort(), 2);
    // Takes every line up to the one for the outputs, so both checks below look at the same list.
    const auto lines = camface.LinesUntil("outputs 0");
    EXPECT_EQ(Received(lines), (std::vector<std::string>{
                                   "received 1",                                    // ProbeAt19200Baud
                                   "received 211",                                  // its RS-Box stage
                                   "received 1 (at 9600 baud, not understood)",     // ProbeCControl
                                   "received 13 (at 9600 baud, not understood)",    // ProbeZelle
                                   "received 13",                                   // ProbeCamface
                                   "received 72",                                   // outputs ...
                               }));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "sent 33"), lines.end());
    // COM1 was probed four times before.
    int probesOfCom1 = 0;
    // "received 211" is not counted, as it is the second stage of the first probe: the five bytes
    // 1, 211, 1, 13, 13 make four probes.
    for (const auto& l : Received(silent.Drain())) probesOfCom1 += l == "received 1" || l == "received 13" ||
                                                                  l.find("not understood") != std::string::npos;
    EXPECT_EQ(probesOfCom1, 4);
}

TEST(Detection, NoBoxAndFourSilentPortsEndsInSimulationHoldingCom4) {
    SearchPlace place;
    // BoxProcess cannot be copied or moved, so the vector holds pointers.
    std::vector<std::unique_ptr<BoxProcess>> boxes;
    for (int n = 1; n <= 4; ++n) {
        boxes.push_back(std::make_unique<BoxProcess>("sios"));
        ASSERT_TRUE(boxes.back()->Started());
        ASSERT_TRUE(boxes.back()->Command("silent"));
        place.SetPort(n, boxes.back()->Link());
    }
    SteadyClock clock;
    Device device(clock);

    EXPECT_EQ(DetectHardware(device), hkNone);
    EXPECT_EQ(HardwareStatusText(device), "Hardware: Keine, Simulation");
    EXPECT_EQ(UsbDeviceNumberText(device), "254");
    // The last port tried stays open although no box answered on it.
    EXPECT_EQ(device.ActiveComPort(), 4);
    EXPECT_NE(device.SerialHandle, nullptr);
    for (auto& b : boxes) {
        const auto got = Received(b->Drain());
        // Zeros are already filtered out, so the five are 1, 211, 1, 13 and 13.
        EXPECT_EQ(got.size(), 5u); // 1 and 211, then one byte for each other probe
    }
}

TEST(Detection, WithoutPortsOrBoxesTheCommandLineShowsSimulation) {
    SearchPlace place;
    // The child inherits the missing ports and the empty USB folder from the place.
    const Result r = RunCli({"detect"}, "", place.dir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Hardware: Keine, Simulation\n");
}

TEST(Detection, TheCommandLineExplainsItselfAndRefusesUnknownArguments) {
    SearchPlace place;
    const Result help = RunCli({"detect", "--help"}, "", place.dir);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--confirm"), std::string::npos);
    const Result bad = RunCli({"detect", "--fast"}, "", place.dir);
    EXPECT_EQ(bad.exitCode, 2);
    // Standard output stays empty, so a caller that reads it cannot take an error text for a
    // result.
    EXPECT_TRUE(bad.out.empty());
}

class ConfirmOnTheCommandLine : public ::testing::TestWithParam<Kind> {};

TEST_P(ConfirmOnTheCommandLine, AsksWithTheCaptionAndTakesTheBoxOnJ) {
    const Kind& k = GetParam();
    SearchPlace place;
    BoxProcess box(k.name, k.args);
    ASSERT_TRUE(box.Started());
    ASSERT_TRUE(box.Command("inputs 255"));
    place.SetPort(3, box.Link());

    // The answer is in the file before the program starts, so nothing here waits for a prompt.
    const Result r = RunCli({"detect", "--confirm"}, "j\n", place.dir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, k.status + std::string("3.\n"));
    // The question goes to standard error, the result to standard output. The two bytes are the
    // UTF-8 form of the capital U umlaut; the literal is split after them because the "b" and "e"
    // that follow would be read as more hex digits.
    EXPECT_EQ(r.err, k.caption + std::string("3: \xC3\x9c" "bernehmen? [j/n] "));
}

INSTANTIATE_TEST_SUITE_P(Integration, ConfirmOnTheCommandLine, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return NameOf(info.param); });

// The lines of a trace without their time stamps, which must be there.
std::vector<std::string> UntimedTraceLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string l; std::getline(in, l);) {
        // Exactly three digits must stand between the dot and the blank: in "12.345 COM1 > 01" the
        // dot is at 2 and the blank at 6, and "COM1 > 01" is kept.
        const auto dot = l.find('.'), blank = l.find(' ');
        EXPECT_TRUE(dot != std::string::npos && dot > 0 && blank == dot + 4) << l;
        lines.push_back(blank == std::string::npos ? l : l.substr(blank + 1));
    }
    return lines;
}

TEST(Detection, TheTraceShowsTheProbeBytesAndTheRepliesOfEveryPort) {
    // The trace can be switched on by the environment or by the option on either side of the
    // command; each way must give the same lines.
    struct Way {
        const char* name;
        bool environment;
        std::vector<std::string> args;
    };
    const Way ways[] = {
        {"KELVARA_TRACE=1", true, {"detect"}},
        {"--trace before", false, {"--trace", "detect"}},
        {"--trace after", false, {"detect", "--trace"}},
    };
    std::vector<std::string> expected;
    // One probe: eleven zero bytes, the recognition byte, the reply.
    const auto probe = [&expected](const std::string& port, const char* byte, const char* reply) {
        // Each probe adds 13 lines. With four probes of COM1, one of COM2 and the two pairs
        // between and after them, 69 lines are expected.
        for (int i = 0; i < 11; ++i) expected.push_back(port + " > 00");
        expected.push_back(port + " > " + byte);
        expected.push_back(port + " < " + reply);
    };
    probe("COM1", "01", "--");
    // D3 is 211 in hexadecimal, and "--" stands for no reply. This stage follows the first probe
    // only and has no zeros before it.
    expected.insert(expected.end(), {"COM1 > D3", "COM1 < --"}); // the RS-Box stage
    probe("COM1", "01", "--");
    probe("COM1", "0D", "--");
    probe("COM1", "0D", "--");
    // The SIOS answers the first probe of its port, so no others follow.
    probe("COM2", "01", "0A");
    expected.insert(expected.end(), {"COM2 SIOS > 10", "COM2 SIOS > 00"}); // outputs off

    for (const auto& way : ways) {
        // A new rig for each way gives fresh boxes. It also clears KELVARA_TRACE, so the variable
        // has to be set after it.
        SilentThenAnswering rig("sios");
        ASSERT_TRUE(rig.Ready());
        if (way.environment) ::setenv("KELVARA_TRACE", "1", 1);
        const Result r = RunCli(way.args, "", rig.place.dir);
        ::unsetenv("KELVARA_TRACE");
        EXPECT_EQ(r.exitCode, 0) << way.name;
        EXPECT_EQ(r.out, "Hardware: SIOS an Com2.\n") << way.name;
        EXPECT_EQ(UntimedTraceLines(r.err), expected) << way.name;
    }
}

// The value "0" must count as switched off, not merely as a variable that is set.
TEST(Detection, WithoutTheTraceNothingGoesToStandardError) {
    SearchPlace place;
    BoxProcess sios("sios");
    ASSERT_TRUE(sios.Started());
    place.SetPort(1, sios.Link());
    ::setenv("KELVARA_TRACE", "0", 1);
    const Result r = RunCli({"detect"}, "", place.dir);
    ::unsetenv("KELVARA_TRACE");
    EXPECT_EQ(r.out, "Hardware: SIOS an Com1.\n");
    EXPECT_EQ(r.err, "");
}

TEST(Detection, NoToASiosOnCom1GoesOnToTheRsBoxStageAndTheNextPort) {
    SearchPlace place;
    BoxProcess sios("sios");
    BoxProcess camface("camface");
    ASSERT_TRUE(sios.Started() && camface.Started());
    place.SetPort(1, sios.Link());
    place.SetPort(2, camface.Link());

    // The first answer refuses the SIOS, the second takes the Camface.
    const Result r = RunCli({"detect", "--confirm"}, "n\nj\n", place.dir);
    EXPECT_EQ(r.out, "Hardware: Camface an Com2.\n");
    // Both questions stand on one line, since the answers come from a file and no newline is
    // echoed.
    EXPECT_EQ(r.err, "SIOS an COM1: \xC3\x9c" "bernehmen? [j/n] CAMFACE an COM2: \xC3\x9c" "bernehmen? [j/n] ");
    const auto got = Received(sios.Drain());
    // Stops the test here if the log is too short for the two index accesses below.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "received 1");
    EXPECT_EQ(got[1], "received 211");
    // A refusal does not end the work on this port: after 1 and 211 come the bytes of the three
    // other probes.
    EXPECT_EQ(got.size(), 5u);
}

TEST(Detection, NoToEveryFindEndsInSimulation) {
    SearchPlace place;
    BoxProcess zelle("zelle");
    ASSERT_TRUE(zelle.Started());
    place.SetPort(4, zelle.Link());
    const Result r = RunCli({"detect", "--confirm"}, "", place.dir); // the input ends: no
    EXPECT_EQ(r.out, "Hardware: Keine, Simulation\n");
    // One question only: the other three ports lead nowhere, and the end of the input is not asked
    // about again.
    EXPECT_EQ(r.err, "Zelle an COM4: \xC3\x9c" "bernehmen? [j/n] ");
}

// kelvara-box --kind compulab-usb --usb N as a process; the end of its input ends it.
class UsbBoxProcess {
public:
    // asUser: the user the box runs as (root can serve as another), or -1 for ours.
    explicit UsbBoxProcess(int number, int asUser = -1) {
        // O_CLOEXEC matters for the ending: if another child kept a copy of the write end, closing
        // ours would not end the box's input.
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            const std::string n = std::to_string(number);
            // The group has to change first: once the process has given up root, it may no longer
            // do so. Exit code 126 marks this failure, 127 a failed execl.
            if (asUser >= 0 && (::setgid(static_cast<gid_t>(asUser)) != 0 || ::setuid(static_cast<uid_t>(asUser)) != 0))
                ::_exit(126);
            ::execl(KELVARA_BOX_EXECUTABLE, KELVARA_BOX_EXECUTABLE, "--kind", "compulab-usb", "--usb", n.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toBox = in[1];
        fromBox = out[0];
        // Waiting for the first line makes sure the box serves, or has said why not, before the
        // test goes on.
        firstLine = ReadLine();
    }
    ~UsbBoxProcess() {
        // Closing comes before waiting, because the end of the input is the signal to stop; the
        // other way round waitpid would not return. The output pipe stays open until the box is
        // gone, so its last lines still have a reader.
        if (toBox >= 0) ::close(toBox);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
        if (fromBox >= 0) ::close(fromBox);
    }
    // Reads single bytes so that nothing behind the newline is used up and no buffer is needed.
    // When three seconds pass without a byte, or the output ends, it returns what has come so far,
    // possibly "".
    std::string ReadLine() {
        std::string line;
        char c;
        pollfd p{fromBox, POLLIN, 0};
        while (::poll(&p, 1, 3000) > 0 && ::read(fromBox, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    std::string firstLine;

private:
    pid_t pid = -1;
    int toBox = -1, fromBox = -1;
};

TEST(Detection, UsbBoxesOneAndThreeAreListedAndTheFirstIsTaken) {
    SearchPlace place;
    UsbBoxProcess one(1);
    UsbBoxProcess three(3);
    EXPECT_EQ(one.firstLine, "usb 1: serving " + place.UsbFolder() + "/CompuLABusb_1");
    EXPECT_EQ(three.firstLine, "usb 3: serving " + place.UsbFolder() + "/CompuLABusb_3");
    SteadyClock clock;
    Device device(clock);
    std::vector<int> listed;
    // Numbers without a box are asked for too, so a false find between or beyond 1 and 3 would
    // show in the list.
    for (int n = 0; n <= 100; ++n)
        if (UsbDeviceExists(device, n)) listed.push_back(n);
    EXPECT_EQ(listed, (std::vector<int>{1, 3}));

    EXPECT_EQ(RunCli({"detect"}, "", place.dir).out, "Hardware: CompuLab USB#1\n");
    // Refusing number 1 leads to the question for number 3.
    const Result confirmed = RunCli({"detect", "--confirm"}, "n\nj\n", place.dir);
    EXPECT_EQ(confirmed.out, "Hardware: CompuLab USB#3\n");
    EXPECT_EQ(confirmed.err,
              "CompuLAB-USB#1: \xC3\x9c" "bernehmen? [j/n] CompuLAB-USB#3: \xC3\x9c" "bernehmen? [j/n] ");
    // ReadLine goes on behind firstLine, so this is the next line each box logged: the listing
    // above must have left none.
    EXPECT_EQ(one.ReadLine(), "usb 1: control 23 52 128 0");
    EXPECT_EQ(three.ReadLine(), "usb 3: control 23 52 128 0");
}

// Another user serves a box in a folder of their own, where root's search would look.
TEST(Detection, ABoxInAnotherUsersFolderIsNotUsedAndDetectSaysWhyOnce) {
    // Only root can give a folder away and start a process as another user.
    if (::geteuid() != 0) GTEST_SKIP() << "serving as another user needs root";
    constexpr int kNobody = 65534;
    SearchPlace place;
    const std::string planted = place.dir + "/planted";
    // mkdtemp makes a folder that only its owner may enter; the other user has to pass through it
    // to reach the planted one.
    ASSERT_EQ(::chmod(place.dir.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(planted.c_str(), 0755), 0);
    ASSERT_EQ(::chown(planted.c_str(), kNobody, kNobody), 0);
    ::setenv("KELVARA_USB_DIR", planted.c_str(), 1);
    UsbBoxProcess foreign(0, kNobody);
    // If the change of user or the start fails, the box prints nothing and the first line is
    // empty: the test is skipped, not failed.
    if (foreign.firstLine.rfind("usb 0: serving", 0) != 0)
        GTEST_SKIP() << "the box cannot run as nobody here: " << foreign.firstLine;

    const Result r = RunCli({"detect"}, "", place.dir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Hardware: Keine, Simulation\n");
    // The whole text is compared, so a second copy of the message would fail the test.
    EXPECT_EQ(r.err, "USB-Ordner " + planted + " geh\xC3\xB6rt nicht Ihnen: nicht benutzt\n");

    // root's own box refuses to serve there as well
    UsbBoxProcess mine(1);
    // The box gives the same reason as the search, but behind its own number and on standard
    // output.
    EXPECT_EQ(mine.firstLine, "usb 1: USB-Ordner " + planted + " geh\xC3\xB6rt nicht Ihnen: nicht benutzt");
}

} // namespace
