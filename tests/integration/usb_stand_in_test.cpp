// The real socket driver against the USB box server, in a folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/platform/usb_socket_driver.h"
#include "hardware/usb_protocol.h"
#include "usb_box_server.h"
#include "usb_box_session.h"

using namespace kelvara;
using kelvara::box::UsbBoxServer;
namespace fs = std::filesystem;

namespace {

// Drives Device and UsbSocketDriver over real Unix sockets, where box number n is the socket
// CompuLABusb_n in a temporary folder. In the UsbStandIn fixture a test sets the box's values with
// text commands, the device sends its requests through the driver, and UsbBoxServer answers from
// its own thread and reports to Lines. Bare sockets replace the server where a box has to stay
// silent, answer in pieces or belong to someone else. The last tests take the server's commands,
// its session and the reply encoding without a device.
std::string DevicePath(int n) { return UsbDevicePathFor(n); }

class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the final name into this array, so it cannot be a constant. The folder it
        // makes has mode 0700, which the driver insists on.
        char name[] = "/tmp/kelvara-usb-test-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string path;
};

// Collects the server's lines; the server reports from its own thread.
class Lines {
public:
    // The returned function keeps a pointer to this object, so a Lines must outlive the servers
    // that report to it.
    UsbBoxServer::LineSink Sink() {
        return [this](const std::string& line) {
            const std::lock_guard lock(mutex);
            lines.push_back(line);
        };
    }
    // Hands over the lines and leaves the list empty: each call gives only what came since the one
    // before.
    std::vector<std::string> Take() {
        const std::lock_guard lock(mutex);
        return std::exchange(lines, {});
    }

private:
    // Guards lines, which the server's thread fills while the test's thread takes.
    std::mutex mutex;
    std::vector<std::string> lines;
};

// A bare socket at the path that listens and does nothing else.
int BareListener(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path with its ending zero must fit sun_path, 108 bytes on Linux; a path in the test
    // folder has about 42.
    std::strcpy(address.sun_path, path.c_str());
    // After listen the kernel queues connections by itself, so a client can connect though nobody
    // accepts.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    // The caller closes it. Closing does not remove the socket's file.
    return fd;
}

// The order of the members matters: the folder exists before the server and the driver use it, and
// lines and clock are destroyed after the box and the device that refer to them.
struct UsbStandIn : ::testing::Test {
    TempFolder folder;
    Lines lines;
    UsbBoxServer box{folder.path, 1, lines.Sink()};
    UsbSocketDriver driver{folder.path};
    SteadyClock clock;
    Device device{clock};

    // The kind and path are set by hand, as if a search had found box 1, so the tests can start
    // with requests.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(box.Start(&error)) << error;
        box.RunInBackground();
        device.SetUsbDriver(driver);
        device.HardwareKind = hkCompuLabUsb;
        device.UsbDevicePath = DevicePath(1);
    }
    // A failed ASSERT leaves only this helper; the test itself goes on.
    void Run(UsbBoxServer& server, const std::string& command) {
        std::string error;
        ASSERT_TRUE(server.Command(command, &error)) << command << ": " << error;
    }
};

TEST_F(UsbStandIn, ReadsGiveWhatTheBoxMeasures) {
    // Counts go up to 259, beyond one byte, so the cases include both ends for both inputs.
    const struct {
        int a, b, inputs;
    } cases[] = {{0, 0, 0}, {200, 259, 90}, {259, 0, 255}, {102, 201, 1}, {127, 128, 128}};
    for (const auto& c : cases) {
        Run(box, "analog 1 " + std::to_string(c.a));
        Run(box, "analog 2 " + std::to_string(c.b));
        Run(box, "inputs " + std::to_string(c.inputs));
        EXPECT_EQ(device.ReadAnalogInput(1), c.a);
        EXPECT_EQ(device.ReadAnalogInput(2), c.b);
        // An input the box does not have reads as 0, not as the -1 of a failed request.
        EXPECT_EQ(device.ReadAnalogInput(3), 0);
        EXPECT_EQ(device.ReadDigitalInputs(), c.inputs);
    }
    EXPECT_EQ(device.HardwareKind, hkCompuLabUsb);
}

TEST_F(UsbStandIn, WritesSetTheOutputsAndEveryRequestIsOneLine) {
    Run(box, "analog 1 200");
    Run(box, "inputs 90");
    // Only the low byte reaches the outputs: 300 - 256 = 44.
    device.WriteDigitalOutputs(300);
    EXPECT_EQ(box.Outputs(), 44);
    device.ReadAnalogInput(1);
    const auto reply = box::EncodeUsbReply(90, 200, 0);
    std::string replyText;
    for (uint8_t byte : reply) replyText += (replyText.empty() ? "" : " ") + std::to_string(byte);
    // The write is one transfer; the analog read is a control request and a transfer. That
    // transfer carries the 44 again, so reading leaves the outputs as they were.
    EXPECT_EQ(lines.Take(), (std::vector<std::string>{"usb 1: transfer 6 44 0 0 -> " + replyText,
                                                      "usb 1: control 23 52 128 0",
                                                      "usb 1: transfer 6 44 0 0 -> " + replyText}));
}

TEST_F(UsbStandIn, AnUnpluggedBoxFailsAtOnceAndIsFoundAgainWhenPluggedIn) {
    // The socket's file goes with the box, so the next request cannot connect and need not wait
    // for a time-out.
    Run(box, "unplug");
    EXPECT_FALSE(fs::exists(box.SocketPath()));
    EXPECT_EQ(device.ReadAnalogInput(1), -1);
    EXPECT_EQ(device.HardwareKind, hkNone);

    Run(box, "plug");
    Run(box, "inputs 5");
    // The failed read has set the kind to hkNone, so the box is searched for anew.
    EXPECT_EQ(DetectHardware(device), hkCompuLabUsb);
    EXPECT_EQ(UsbDeviceNumberText(device), "1");
    EXPECT_EQ(device.ReadDigitalInputs(), 5);
}

TEST_F(UsbStandIn, ASocketThatNeverAnswersFailsTheRequestAfterItsTimeOut) {
    // listens but never accepts: the connect still succeeds through the backlog
    const int silent = BareListener(folder.path + "/CompuLABusb_2");
    ASSERT_GE(silent, 0);

    device.UsbDevicePath = DevicePath(2);
    EXPECT_EQ(device.ReadDigitalInputs(), -1);
    // A time-out gives -1 but keeps the hardware kind, unlike the unplugged box above, which sets
    // hkNone.
    EXPECT_EQ(device.HardwareKind, hkCompuLabUsb);
    ::close(silent);
}

// A driver that answers one request with the given pieces, then hangs up.
void AnswerOnce(int listener, std::vector<std::vector<uint8_t>> pieces) {
    // Waits here until the device connects, so each call needs exactly one connection.
    const int fd = ::accept(listener, nullptr, nullptr);
    uint8_t request[8];
    size_t got = 0;
    // A stream may deliver the eight bytes in parts, so reading goes on until they are complete or
    // the other side hangs up.
    while (got < sizeof request) {
        const ssize_t n = ::read(fd, request + got, sizeof request - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    for (const auto& piece : pieces) {
        (void)!::write(fd, piece.data(), piece.size());
        // The gap between the pieces is the fault, not a wait for something.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
}

TEST_F(UsbStandIn, TheReplyCountsOnlyWhenAllEightBytesArrive) {
    // The second byte comes back as the digital inputs. Pieces of 1, 3 and 4 bytes make up a whole
    // reply, bytes after the eighth change nothing, and five bytes followed by a hang-up give -1.
    const struct {
        const char* what;
        std::vector<std::vector<uint8_t>> pieces;
        int expected;
    } cases[] = {
        {"in one piece", {{'B', 77, 0, 0, 0, 0, 0, 0}}, 77},
        {"in three pieces", {{'B'}, {78, 0, 0}, {0, 0, 0, 0}}, 78},
        {"more than eight", {{'B', 79, 0, 0, 0, 0, 0, 0, 1, 2}}, 79},
        {"short, then hung up", {{'B', 80, 0, 0, 0}}, -1},
        {"nothing, hung up", {}, -1},
    };
    const int listener = BareListener(folder.path + "/CompuLABusb_2");
    ASSERT_GE(listener, 0);
    device.UsbDevicePath = DevicePath(2);
    for (const auto& c : cases) {
        // The thread must run before the read, which waits for its answer. It gets its own copy of
        // the pieces.
        std::thread driverSide(AnswerOnce, listener, c.pieces);
        EXPECT_EQ(device.ReadDigitalInputs(), c.expected) << c.what;
        // Returns only after the device has connected, so a failed case must not keep the device
        // from trying again in the next one.
        driverSide.join();
    }
    ::close(listener);
}

TEST_F(UsbStandIn, ABoxThatTakesRequestsButNeverRepliesFailsThemToo) {
    Run(box, "silent");
    device.WriteDigitalOutputs(3);
    // While silent, the box does not take over the outputs either.
    EXPECT_EQ(box.Outputs(), 0);
    EXPECT_EQ(lines.Take(), (std::vector<std::string>{"usb 1: transfer 6 3 0 0 (silent, no reply)"}));
    Run(box, "answer");
    // This read brings the 3 to the box: the device sends the last written outputs with its
    // transfers, so the lost write is made good.
    EXPECT_EQ(device.ReadDigitalInputs(), 0);
    EXPECT_EQ(box.Outputs(), 3);
}

TEST_F(UsbStandIn, DetectionAndTheDeviceMenuSeeBoxesOneAndThree) {
    UsbBoxServer third{folder.path, 3, lines.Sink()};
    ASSERT_TRUE(third.Start());
    third.RunInBackground();
    Run(third, "inputs 33");
    // Lets the detection below start without a known box.
    device.HardwareKind = hkNone;

    std::vector<int> present;
    for (int n = 0; n <= 100; ++n)
        if (UsbDeviceExists(device, n)) present.push_back(n);
    EXPECT_EQ(present, (std::vector<int>{1, 3}));

    EXPECT_EQ(DetectHardware(device), hkCompuLabUsb);
    // Of boxes 1 and 3, the search takes the lower number.
    EXPECT_EQ(device.UsbDevicePath, DevicePath(1));
    EXPECT_TRUE(SelectUsbDevice(device, 3));
    // 33 is set only at box 3, so the request went to the newly selected path.
    EXPECT_EQ(device.ReadDigitalInputs(), 33);
}

TEST_F(UsbStandIn, PathsThatAreNoPlainDeviceNumberDoNotOpen) {
    std::ofstream(folder.path + "/CompuLABusb_4") << "not a socket";
    fs::create_directory(folder.path + "/sub");
    // A plain file, a number without a file, a text with "../", a negative number and a number
    // with a space after it.
    for (const std::string& path :
         {DevicePath(4), DevicePath(9), std::string("\\\\.\\CompuLABusb_../") + fs::path(folder.path).filename().string() +
                                            "/CompuLABusb_1",
          std::string("\\\\.\\CompuLABusb_-1"), std::string("\\\\.\\CompuLABusb_1 ")}) {
        EXPECT_EQ(driver.Open(path), nullptr) << path;
    }
    UsbSocketDriver nowhere{folder.path + "/missing"};
    EXPECT_EQ(nowhere.Open(DevicePath(1)), nullptr);
    // A good path still opens, so the refusals were not due to the driver or its folder.
    EXPECT_NE(driver.Open(DevicePath(1)), nullptr);
}

TEST_F(UsbStandIn, TheDefaultDriverFindsTheFolderInTheEnvironment) {
    const char* old = std::getenv("KELVARA_USB_DIR");
    // Copied at once, because setenv may make the pointer from getenv invalid.
    const std::string saved = old ? old : "";
    setenv("KELVARA_USB_DIR", folder.path.c_str(), 1);
    // Built after setenv, since the default driver takes its folder from the environment.
    UsbSocketDriver fromEnvironment;
    EXPECT_NE(fromEnvironment.Open(DevicePath(1)), nullptr);
    // The environment belongs to the whole process, so later tests must find it as it was.
    if (old) setenv("KELVARA_USB_DIR", saved.c_str(), 1);
    else unsetenv("KELVARA_USB_DIR");
}

TEST_F(UsbStandIn, ASecondServerForTheSameNumberIsRefusedButAStaleSocketIsReplaced) {
    UsbBoxServer twin{folder.path, 1, nullptr};
    std::string error;
    // The first server still listens on the socket, so the second must leave it alone.
    EXPECT_FALSE(twin.Start(&error));
    EXPECT_NE(error.find("already served"), std::string::npos) << error;

    // a socket file whose server has gone
    const int gone = BareListener(folder.path + "/CompuLABusb_6");
    ASSERT_GE(gone, 0);
    ::close(gone);
    // Closing the listener left its file behind; nobody answers there, so the new server may take
    // its place.
    UsbBoxServer sixth{folder.path, 6, nullptr};
    EXPECT_TRUE(sixth.Start(&error)) << error;
    sixth.RunInBackground();
    device.UsbDevicePath = DevicePath(6);
    EXPECT_EQ(device.ReadDigitalInputs(), 0);
}

TEST_F(UsbStandIn, ServerStartsInAFolderItCreates) {
    // Neither a nor b exists yet: the server makes both levels.
    UsbBoxServer deep{folder.path + "/a/b", 0, nullptr};
    ASSERT_TRUE(deep.Start());
    EXPECT_TRUE(fs::is_socket(deep.SocketPath()));
    deep.Stop();
    EXPECT_FALSE(fs::exists(deep.SocketPath()));
}

TEST_F(UsbStandIn, TheBoxMakesItsFolderForItsUserAlone) {
    UsbBoxServer fresh{folder.path + "/neu", 0, nullptr};
    ASSERT_TRUE(fresh.Start());
    // The mask leaves only the read, write and execute bits, which must be 0700.
    EXPECT_EQ(fs::status(folder.path + "/neu").permissions() & fs::perms::all, fs::perms::owner_all);
}

// A folder someone else could have planted sockets in: the box is served there, then
// the folder is made untrustworthy; neither the program nor a new box uses it.
TEST_F(UsbStandIn, AFolderThatIsNotTheUsersAloneIsNotUsedAndTheSearchSaysWhy) {
    // The link and the file lie beside the folder, where its removal does not reach them; each
    // round therefore unlinks them itself.
    const std::string link = folder.path + "-link";
    const std::string file = folder.path + "-datei";
    const struct {
        const char* name;
        // Returns false where the state cannot be made, as when a user who is not root would have
        // to give the folder away; the case is then skipped.
        std::function<bool()> spoil;
        std::string used;     // the folder the driver is given
        // The notice has one byte for an umlaut, hence the escapes. A hex escape takes in hex
        // digits that follow it, so a letter from a to f directly after one would change the
        // character.
        std::string because;  // the end of the notice
    } cases[] = {
        {"writable by others", [&] { return ::chmod(folder.path.c_str(), 0777) == 0; }, folder.path,
         " ist f\xFCr andere beschreibbar: nicht benutzt"},
        {"a symbolic link", [&] { return ::symlink(folder.path.c_str(), link.c_str()) == 0; }, link,
         " ist eine Verkn\xFCpfung: nicht benutzt"},
        {"a file", [&] { return std::ofstream(file).good(); }, file, " ist kein Ordner: nicht benutzt"},
        {"another user's", [&] { return ::geteuid() == 0 && ::chown(folder.path.c_str(), 65534, 65534) == 0; },
         folder.path, " geh\xF6rt nicht Ihnen: nicht benutzt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before did to the folder, so each case shows one fault only.
        ASSERT_EQ(::chmod(folder.path.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.path.c_str(), ::geteuid(), ::getegid()), 0);
        ASSERT_NE(driver.Open(DevicePath(1)), nullptr) << "served while the folder is the user's";
        // Built while the folder is still good: the refusal below has to come from a check made on
        // opening.
        UsbSocketDriver planted{c.used};
        if (!c.spoil()) {
            std::cout << "skipped " << c.name << ": only root can give a folder to another user here\n";
            continue;
        }
        EXPECT_EQ(planted.Open(DevicePath(1)), nullptr);
        device.SetUsbDriver(planted);
        device.HardwareKind = hkNone;
        EXPECT_EQ(FindUsbDevice(device), -1);
        EXPECT_EQ(device.UsbSearchNotice, "USB-Ordner " + c.used + c.because);
        // Number 2 is free, so the server cannot be refused for a number already served.
        UsbBoxServer intruder{c.used, 2, nullptr};
        std::string error;
        EXPECT_FALSE(intruder.Start(&error));
        EXPECT_NE(error.find(c.used), std::string::npos) << error;
        ::unlink(link.c_str());
        ::unlink(file.c_str());
    }
    // Gives the folder back to the user before the fixture removes it.
    ASSERT_EQ(::chown(folder.path.c_str(), ::geteuid(), ::getegid()), 0);
}

// Even in the user's own folder: a socket another user listens on is not the driver.
TEST_F(UsbStandIn, ASocketAnotherUserListensOnDoesNotOpen) {
    if (::geteuid() != 0) GTEST_SKIP() << "listening as another user needs root";
    const std::string path = folder.path + "/CompuLABusb_5";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    // Bound by root, the socket's file belongs to the right user. Only the listening process gives
    // the stranger away.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child gives up the group before the user, since it could not change the group
    // afterwards. It then listens as user 65534 and stays alive until it is killed.
    const pid_t child = ::fork();
    if (child == 0) {
        // nobody listens on root's socket; the kernel records nobody as its server
        const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::listen(fd, 4) == 0;
        const char c = ok ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    // Waits until the child has called listen; opening earlier would fail for the wrong reason. A
    // '0' reports that a step in the child failed.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    EXPECT_EQ(driver.Open(DevicePath(5)), nullptr);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(fd);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_NE(driver.Open(DevicePath(1)), nullptr) << "our own box still opens";
}

TEST_F(UsbStandIn, TheSearchStopsWaitingAfterAFewSilentSockets) {
    std::vector<int> silent;
    // Five silent sockets, numbers 2 to 6, all before the working box 8.
    for (int n = 2; n <= 6; ++n) silent.push_back(BareListener(folder.path + "/CompuLABusb_" + std::to_string(n)));
    UsbBoxServer eighth{folder.path, 8, lines.Sink()};
    ASSERT_TRUE(eighth.Start());
    eighth.RunInBackground();
    box.Stop(); // number 1 gone: the first sockets in the search are the silent ones
    UsbSocketDriver quick{folder.path, 50};
    device.SetUsbDriver(quick);
    device.HardwareKind = hkNone;
    device.UsbDevicePath = DevicePath(0);
    // Drops earlier lines, so that the check below sees only those of the search.
    lines.Take();

    // Sockets 2, 3 and 4 stay silent and the search ends there, without reaching box 8.
    EXPECT_EQ(FindUsbDevice(device), -1);
    EXPECT_EQ(device.UsbSearchNotice, "3 USB-Ger\xE4te antworten nicht: Suche am USB abgebrochen");
    EXPECT_TRUE(lines.Take().empty()) << "the box behind them was not asked";
    // A search with fewer silent sockets still finds the box behind them.
    for (size_t i = 0; i < 3; ++i) ::close(silent[i]), ::unlink((folder.path + "/CompuLABusb_" + std::to_string(i + 2)).c_str());
    // Index i stood for number i + 2, so 2, 3 and 4 are gone. The two silent sockets left, 5 and
    // 6, are fewer than the three that end a search.
    device.HardwareKind = hkNone;
    EXPECT_EQ(FindUsbDevice(device), 8);
    EXPECT_EQ(device.UsbSearchNotice, "");
    for (size_t i = 3; i < silent.size(); ++i) ::close(silent[i]);
}

TEST(UsbBoxServerCommands, AcceptOnlyWellFormedLines) {
    TempFolder folder;
    UsbBoxServer box{folder.path, 1, nullptr};
    // Numbers are checked at their limits, 259 and 260 for analog, 255 and 256 for inputs, and a
    // word too few or too many is refused. The box really carries the commands out, so "plug" and
    // "answer" undo the ones before them.
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"analog 1 200", true}, {"analog 2 259", true}, {"analog 2 0", true},   {"inputs 255", true},
        {"unplug", true},       {"plug", true},         {"silent", true},       {"answer", true},
        {"analog 3 10", false}, {"analog 1 260", false}, {"analog 1 -1", false}, {"analog 1", false},
        {"analog 1 5 6", false}, {"inputs 256", false}, {"inputs x", false},    {"plug 2", false},
        {"", false},            {"reboot", false},
    };
    ASSERT_TRUE(box.Start());
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(box.Command(c.line, &error), c.ok) << c.line;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.line;
        }
    }
}

TEST(UsbBoxSession, ServesUntilTheCommandsEndAndReportsRefusedOnes) {
    TempFolder folder;
    // The empty line and the one of spaces leave no trace in the output, though Command itself
    // refuses an empty line: the session passes over them. Accepted commands print nothing either.
    std::istringstream commands("analog 1 300\nbogus\n\n  \ninputs 5\nunplug\nplug\n");
    std::ostringstream out;
    EXPECT_EQ(box::RunUsbBoxSession(folder.path, 1, commands, out), 0);
    EXPECT_EQ(out.str(), "usb 1: serving " + folder.path + "/CompuLABusb_1\n"
                         "usb 1: analog: value 0..259\n"
                         "usb 1: unknown command: bogus\n");
    // The end of the commands ends the session, which takes its socket away.
    EXPECT_FALSE(fs::exists(folder.path + "/CompuLABusb_1"));
}

TEST(UsbBoxSession, ANumberAlreadyServedEndsTheSessionAtOnce) {
    TempFolder folder;
    UsbBoxServer first{folder.path, 2, nullptr};
    // Start alone is enough to hold the number; no thread has to answer.
    ASSERT_TRUE(first.Start());
    std::istringstream commands("inputs 5\n");
    std::ostringstream out;
    EXPECT_EQ(box::RunUsbBoxSession(folder.path, 2, commands, out), 1);
    EXPECT_NE(out.str().find("already served"), std::string::npos) << out.str();
    // The refused session must not remove the socket of the server that was there first.
    EXPECT_TRUE(fs::is_socket(first.SocketPath()));
}

TEST(UsbReplyEncoding, EveryPairOfCountsDecodesToItself) {
    // Failures are counted, so that an error gives one message and not up to 67600, one for each
    // of the 260 * 260 pairs.
    int wrong = 0;
    for (int a = 0; a <= 259; ++a)
        for (int b = 0; b <= 259; ++b) {
            // Counts from 256 to 259 do not fit one byte. The input byte 0x5A must come back
            // unchanged beside them.
            const auto r = box::EncodeUsbReply(0x5A, a, b);
            wrong += !(IsValidUsbReply(r) && UsbInputByte(r) == 0x5A && UsbInputA(r) == a && UsbInputB(r) == b);
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace
