/*
 * Exercises TermiosSerialPort on pseudo-terminals: the port opens the slave, and the test plays
 * the box on the master. Most tests follow the order open, apply a definition, set time-outs, then
 * move bytes. Others look at the terminal settings, the exclusive flag or the process's
 * descriptors to see what opening and closing leave behind. The last test needs real hardware and
 * skips itself unless the environment names a port.
 */
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "hardware/platform/termios_serial_port.h"

using namespace kelvara;
namespace fs = std::filesystem;

namespace {

// Long enough for a prompt answer, short enough for tests that wait for silence.
constexpr SerialTimeouts kTimeouts{200, 10, 200, 10, 20};

// The box's side of a pseudo-terminal.
struct PtyMaster {
    int fd = -1;
    std::string slave;
    // The slave can be opened once it is granted and unlocked. If a step fails, `slave` stays
    // empty; opening an empty path gives nullptr, so a test's check of the port stops it there.
    PtyMaster() {
        fd = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (fd >= 0 && ::grantpt(fd) == 0 && ::unlockpt(fd) == 0) slave = ::ptsname(fd);
    }
    ~PtyMaster() { CloseMaster(); }
    // Resetting fd lets a test hang up early without the destructor closing the same number again,
    // which might by then belong to another file.
    void CloseMaster() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // Gives 0 to 255 for a byte and -1 for none, whether the wait ran out, the line hung up
    // without data or the read failed.
    int ReadByte(int waitMs = 1000) const {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) != 1 || !(p.revents & POLLIN)) return -1;
        uint8_t b = 0;
        return ::read(fd, &b, 1) == 1 ? b : -1;
    }
    // A failed ASSERT here leaves just this helper; the calling test is marked failed but runs on.
    void Write(uint8_t b) const { ASSERT_EQ(::write(fd, &b, 1), 1); }
};

double MillisecondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST(TermiosSerialPort, SetsRawNineteenTwoHundredEightDataTwoStopWithoutFlowControl) {
    PtyMaster pty;
    ASSERT_FALSE(pty.slave.empty());
    auto port = TermiosSerialPort::Open(pty.slave);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->ApplyDefinition("COM1:19200,N,8,2"));
    termios t{};
    ASSERT_EQ(::tcgetattr(pty.fd, &t), 0); // the master reads the slave's settings
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B19200));
    EXPECT_EQ(::cfgetispeed(&t), static_cast<speed_t>(B19200));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_cflag & (PARENB | CRTSCTS));
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP | PARMRK | INPCK));
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(t.c_oflag & OPOST);

    // A second definition on the open port must replace the rate of the first: 19200 becomes 9600
    // without reopening.
    ASSERT_TRUE(port->ApplyDefinition("COM1:9600,N,8,2"));
    ASSERT_EQ(::tcgetattr(pty.fd, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
}

TEST(TermiosSerialPort, RefusesDefinitionsItCannotSetUp) {
    PtyMaster pty;
    auto port = TermiosSerialPort::Open(pty.slave);
    ASSERT_NE(port, nullptr);
    // In turn: a rate that is not supported, a parity letter that is refused, no settings at all,
    // and the wrong separators.
    for (const char* d : {"COM1:12345,N,8,2", "COM1:9600,M,8,2", "COM1", "COM1:9600;N;8;2"})
        EXPECT_FALSE(port->ApplyDefinition(d)) << d;
}

TEST(TermiosSerialPort, CarriesEveryByteValueUnchangedBothWays) {
    PtyMaster pty;
    auto port = TermiosSerialPort::Open(pty.slave);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->ApplyDefinition("COM1:19200,N,8,2"));
    ASSERT_TRUE(port->SetTimeouts(kTimeouts));
    port->SetRts(false); // refused by a pty, and harmless
    port->SetDtr(true);
    // These are the values a terminal that is not raw would act on or change: 3 interrupts, 10 and
    // 13 are translated as line ends, 17 and 19 are flow control, 127 erases. 128 and 255 need the
    // eighth bit, and 255 would also be doubled by parity marking.
    for (int v : {0, 3, 10, 13, 17, 19, 127, 128, 255}) {
        ASSERT_TRUE(port->SendByte(static_cast<uint8_t>(v)));
        EXPECT_EQ(pty.ReadByte(), v);
        pty.Write(static_cast<uint8_t>(v));
        EXPECT_EQ(port->ReadByte(), v);
    }
}

TEST(TermiosSerialPort, ASilentLineGivesNoByteAfterTheReadTimeOut) {
    PtyMaster pty;
    auto port = TermiosSerialPort::Open(pty.slave);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->ApplyDefinition("COM1:19200,N,8,2"));
    ASSERT_TRUE(port->SetTimeouts(kTimeouts));
    // Starts at 0 so that the -1 below must come from the read.
    int r = 0;
    const double ms = MillisecondsOf([&] { r = port->ReadByte(); });
    EXPECT_EQ(r, -1);
    // The floor is one millisecond under 200 + 10 = 210 from kTimeouts, to allow for rounding.
    EXPECT_GE(ms, 209.0); // it waited for the box ...
    EXPECT_LT(ms, 1000.0); // ... but not without end
}

TEST(TermiosSerialPort, AHungUpLineGivesNoByteAndFailsSends) {
    PtyMaster pty;
    auto port = TermiosSerialPort::Open(pty.slave);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->ApplyDefinition("COM1:19200,N,8,2"));
    ASSERT_TRUE(port->SetTimeouts(kTimeouts));
    pty.CloseMaster();
    EXPECT_EQ(port->ReadByte(), -1);
    EXPECT_FALSE(port->SendByte(1));
    // Clearing the error must not make a hung-up line look alive: the next read still gives -1.
    port->ClearError();
    EXPECT_EQ(port->ReadByte(), -1);
}

TEST(TermiosSerialPort, AnUnreadReplyOfTheLastUserIsDroppedOnSetUp) {
    PtyMaster pty;
    {
        auto first = TermiosSerialPort::Open(pty.slave);
        ASSERT_NE(first, nullptr);
        // Written while the first port is open but never read, so the byte is still pending when
        // the block's end closes that port. The master stays open throughout, which keeps the pair
        // alive for the second open.
        pty.Write(42);
    }
    auto second = TermiosSerialPort::Open(pty.slave);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->ApplyDefinition("COM1:19200,N,8,2"));
    ASSERT_TRUE(second->SetTimeouts({0, 0, 20, 0, 20}));
    EXPECT_EQ(second->ReadByte(), -1);
}

TEST(TermiosSerialPort, HoldsThePortExclusivelyAndReleasesTheFlagOnClose) {
    PtyMaster pty;
    auto port = TermiosSerialPort::Open(pty.slave);
    ASSERT_NE(port, nullptr);
    // A second descriptor of our own sees the exclusive flag through TIOCGEXCL.
    const int probe = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(probe, 0) << "root may open an exclusive tty; others get EBUSY";
    int exclusive = 0;
    ASSERT_EQ(::ioctl(probe, TIOCGEXCL, &exclusive), 0);
    EXPECT_NE(exclusive, 0);
    // The probe keeps the terminal in existence past this close, so the 0 read afterwards means
    // the port took the flag back, not that the terminal was set up afresh.
    port->Close();
    ASSERT_EQ(::ioctl(probe, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    ::close(probe);
}

TEST(TermiosSerialPort, OpeningFailsCleanlyForPathsThatAreNoTerminal) {
    const fs::path dir = fs::temp_directory_path() / ("kelvara-termios-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    // Opening a fifo can wait for its other end; the limit of 1000 ms below would catch an open
    // that blocks.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The iterator's own descriptor is counted here and again in the second count, so it cancels
    // out.
    const int before = [] {
        int n = 0;
        for (auto& e : fs::directory_iterator("/proc/self/fd")) (void)e, ++n;
        return n;
    }();
    for (const fs::path& p : {dir / "missing", dir / "file", dir / "fifo", dir, fs::path("/dev/null"), fs::path()}) {
        int r = 0;
        // The returned port is a temporary that ends with this statement, so even a wrongly
        // successful open would not disturb the descriptor count.
        const double ms = MillisecondsOf([&] { r = TermiosSerialPort::Open(p.string()) != nullptr; });
        EXPECT_EQ(r, 0) << p;
        EXPECT_LT(ms, 1000.0) << p;
    }
    int after = 0;
    for (auto& e : fs::directory_iterator("/proc/self/fd")) (void)e, ++after;
    EXPECT_EQ(after, before); // no descriptor left behind
    fs::remove_all(dir);
}

} // namespace

namespace {

// A real port, for checking an adapter: KELVARA_TEST_SERIAL_PORT=/dev/ttyUSB0.
TEST(TermiosSerialPort, ARealPortTakesBothBoxRatesWhenOneIsNamed) {
    const char* path = std::getenv("KELVARA_TEST_SERIAL_PORT");
    if (!path || !*path) GTEST_SKIP() << "no real serial port named in KELVARA_TEST_SERIAL_PORT";
    auto port = TermiosSerialPort::Open(path);
    ASSERT_NE(port, nullptr) << path;
    EXPECT_TRUE(port->ApplyDefinition("COM1:19200,N,8,2"));
    EXPECT_TRUE(port->ApplyDefinition("COM1:9600,N,8,2"));
    EXPECT_TRUE(port->SetTimeouts(kTimeouts));
    // Shows that the adapter takes a byte; no answer is read, so a box need not be connected.
    EXPECT_TRUE(port->SendByte(0));
}

} // namespace
