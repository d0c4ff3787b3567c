#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/inotify.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/clock.h"
#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/platform/usb_serial_port.h"

using namespace kelvara;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        char name[] = "/tmp/kelvara-usb-serial-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(UsbSerialPort, TheDeviceNameOrItsLinkTargetTellsAUsbPort) {
    TempDir dir;
    fs::create_symlink("/dev/ttyACM3", dir.path / "usb-Arduino_Uno-if00");
    fs::create_symlink("/dev/ttyS0", dir.path / "ttyUSB7"); // the link's own name counts too
    const struct {
        std::string path;
        bool usb;
    } cases[] = {
        {"/dev/ttyACM0", true},
        {"/dev/ttyUSB12", true},
        {"/dev/ttyS0", false},
        {"/dev/pts/3", false},
        {"/tmp/ttyKV", false},
        {"", false},
        {(dir.path / "usb-Arduino_Uno-if00").string(), false}, // its target does not exist here
        {(dir.path / "ttyUSB7").string(), true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsUsbSerialDevice(c.path), c.usb) << c.path;
}

// /sys/class/tty/NAME/device is the USB interface; maker and product are on the USB
// device one level up (a board's own USB chip) or two (an adapter's port).
struct FakeSys {
    TempDir dir;
    fs::path Tty() const { return dir.path / "class" / "tty"; }
    void Port(const std::string& name, const fs::path& interface, const fs::path& usbDevice, const std::string& maker,
              const std::string& product) {
        const fs::path devices = dir.path / "devices";
        fs::create_directories(devices / interface);
        fs::create_directories(Tty() / name);
        fs::create_directory_symlink(devices / interface, Tty() / name / "device");
        std::ofstream(devices / usbDevice / "idVendor") << "2341\n";
        if (!maker.empty()) std::ofstream(devices / usbDevice / "manufacturer") << maker << "\n";
        if (!product.empty()) std::ofstream(devices / usbDevice / "product") << product << "\n";
    }
};

TEST(UsbSerialPort, TheDescriptionIsTheUsbMakerAndProduct) {
    FakeSys sys;
    sys.Port("ttyACM0", "usb1/1-1/1-1:1.0", "usb1/1-1", "Arduino (www.arduino.cc)", "Arduino Uno");
    sys.Port("ttyUSB0", "usb1/1-2/1-2:1.0/ttyUSB0", "usb1/1-2", "FTDI", "FT232R USB UART");
    sys.Port("ttyACM1", "usb1/1-3/1-3:1.0", "usb1/1-3", "Arduino LLC", "Arduino LLC Arduino Leonardo");
    sys.Port("ttyACM2", "usb1/1-4/1-4:1.0", "usb1/1-4", "", "USB Serial");
    fs::create_directories(sys.Tty() / "ttyS0");
    const struct {
        std::string device, description;
    } cases[] = {
        {"/dev/ttyACM0", "Arduino (www.arduino.cc) Arduino Uno"},
        {"/dev/ttyUSB0", "FTDI FT232R USB UART"},
        {"/dev/ttyACM1", "Arduino LLC Arduino Leonardo"},
        {"/dev/ttyACM2", "USB Serial"},
        {"/dev/ttyS0", ""},
        {"/dev/ttyACM9", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UsbSerialDescription(c.device, sys.Tty().string()), c.description) << c.device;
}

// An Arduino on a pty, its opens watched through inotify: an open while the line is set
// to hang up on close (as a fresh USB device's is) resets the board, which then stays
// deaf for most of its boot time, then answers the SIOS recognition byte.
class ResettingBoard {
public:
    static constexpr auto kDeaf = std::chrono::milliseconds(kUsbBoardBootMs * 3 / 4);

    ResettingBoard() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        const std::string path = ::ptsname(master);
        const int s = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        if (s < 0 || ::tcgetattr(s, &t) != 0) return;
        t.c_cflag |= HUPCL;
        ::tcsetattr(s, TCSANOW, &t);
        ::close(s);
        watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_CLOSE) < 0) return;
        slave = path;
        thread = std::thread([this] { Serve(); });
    }
    ~ResettingBoard() {
        stop = true;
        if (thread.joinable()) thread.join();
        if (watch >= 0) ::close(watch);
        if (master >= 0) ::close(master);
    }
    const std::string& Slave() const { return slave; }
    int Resets() const { return resets; }
    int BytesWhileDeaf() const { return deafBytes; }

private:
    bool HangsUpOnClose() const {
        termios t{};
        return ::tcgetattr(master, &t) == 0 && (t.c_cflag & HUPCL);
    }

    void Watch(bool& resetOnOpen, std::chrono::steady_clock::time_point& deafUntil) {
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
                const auto* e = reinterpret_cast<inotify_event*>(p);
                if (e->mask & IN_CLOSE) resetOnOpen = HangsUpOnClose();
                if ((e->mask & IN_OPEN) && resetOnOpen) {
                    ++resets;
                    deafUntil = std::chrono::steady_clock::now() + kDeaf;
                }
            }
    }

    void Serve() {
        bool resetOnOpen = true;
        auto deafUntil = std::chrono::steady_clock::now();
        while (!stop) {
            pollfd p[2] = {{watch, POLLIN, 0}, {master, POLLIN, 0}};
            ::poll(p, 2, 5);
            // Opens before bytes: the probe's bytes follow its open.
            Watch(resetOnOpen, deafUntil);
            uint8_t b = 0;
            if (!(p[1].revents & POLLIN) || ::read(master, &b, 1) != 1) {
                // A closed slave keeps the master hung up; wait for the next open.
                if (p[1].revents & POLLHUP) ::poll(p, 1, 5);
                continue;
            }
            if (std::chrono::steady_clock::now() < deafUntil) {
                ++deafBytes;
                continue;
            }
            if (b == 1) {
                const uint8_t reply = 10;
                [[maybe_unused]] const auto n = ::write(master, &reply, 1);
            }
        }
    }

    int master = -1, watch = -1;
    std::string slave;
    std::atomic<bool> stop{false};
    std::atomic<int> resets{0}, deafBytes{0};
    std::thread thread;
};

struct OnlyCom1 {
    TempDir dir;
    explicit OnlyCom1(const std::string& linkName, const std::string& target) {
        const fs::path link = dir.path / linkName;
        fs::create_symlink(target, link);
        ::setenv("KELVARA_COM1", link.c_str(), 1);
        for (const char* v : {"KELVARA_COM2", "KELVARA_COM3", "KELVARA_COM4"}) ::setenv(v, "", 1);
        fs::create_directory(dir.path / "usb");
        ::setenv("KELVARA_USB_DIR", (dir.path / "usb").c_str(), 1);
    }
};

// Plugged in before the program started, the board is found at the first search: its
// port is given the boot time once, and not reset by the probes that open it again.
TEST(UsbSerialBoot, ABoardResetByTheFirstOpenIsFoundAtTheFirstSearch) {
    ResettingBoard board;
    ASSERT_FALSE(board.Slave().empty());
    OnlyCom1 place("ttyACM0", board.Slave());
    SteadyClock clock;
    Device device(clock);
    EXPECT_EQ(DetectHardware(device), hkSios);
    EXPECT_EQ(board.Resets(), 1);
    EXPECT_EQ(board.BytesWhileDeaf(), 0);
    device.CloseHardware();
    EXPECT_EQ(DetectHardware(device), hkSios);
    EXPECT_EQ(board.Resets(), 1);
}

// A port of the boxes' own kind keeps its line setting and is probed at once: the same
// board behind it is reset by every open and never heard.
TEST(UsbSerialBoot, APortNotOnUsbKeepsItsTiming) {
    ResettingBoard board;
    ASSERT_FALSE(board.Slave().empty());
    OnlyCom1 place("ttyS0", board.Slave());
    SteadyClock clock;
    Device device(clock);
    EXPECT_EQ(DetectHardware(device), hkNone);
    EXPECT_EQ(board.Resets(), 4); // one per probe
    EXPECT_GT(board.BytesWhileDeaf(), 0);
}

} // namespace
