#include "hardware/platform/termios_serial_port.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "hardware/platform/com_port_map.h"
#include "hardware/platform/usb_serial_port.h"
#include "hardware/serial_definition.h"

namespace kelvara {

namespace {

bool BaudConstant(uint32_t rate, speed_t& speed) {
    struct Entry {
        uint32_t rate;
        speed_t speed;
    };
    static constexpr Entry kRates[] = {
        {300, B300},     {600, B600},     {1200, B1200},   {2400, B2400},     {4800, B4800},
        {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},   {115200, B115200},
    };
    for (const auto& e : kRates) {
        if (e.rate == rate) {
            speed = e.speed;
            return true;
        }
    }
    return false;
}

// Waits for the descriptor until the deadline; poll's own result, retried on signals.
int PollUntil(int fd, short events, std::chrono::steady_clock::time_point deadline, short& revents) {
    for (;;) {
        const auto leftUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                deadline - std::chrono::steady_clock::now())
                                .count();
        // Rounded up: poll counts whole milliseconds and must not return early.
        const int waitMs = leftUs <= 0 ? 0 : static_cast<int>((leftUs + 999) / 1000);
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, waitMs);
        if (r < 0 && errno == EINTR) continue;
        revents = p.revents;
        if (r == 0 && std::chrono::steady_clock::now() < deadline) continue;
        return r;
    }
}

} // namespace

std::unique_ptr<TermiosSerialPort> TermiosSerialPort::Open(const std::string& devicePath) {
    if (devicePath.empty()) return nullptr;
    // Non-blocking so that neither a modem line waiting for carrier nor a FIFO can hang
    // the open; every transfer waits in poll with its own limit.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (!::isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return nullptr;
    }
    // Ports of the boxes' own kind keep their settings and go on at once.
    if (IsUsbSerialDevice(devicePath)) AwaitBoardAfterOpen(fd);
    return std::unique_ptr<TermiosSerialPort>(new TermiosSerialPort(fd));
}

TermiosSerialPort::~TermiosSerialPort() { Close(); }

void TermiosSerialPort::Close() {
    if (fd < 0) return;
    // Linux keeps the exclusive flag on a pty after the last close; a user who is not
    // root could then not open the port again.
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    fd = -1;
}

void TermiosSerialPort::ClearError() {
    // A termios line never stops after a parity or framing error (no abort on error);
    // the one stop there is, suspended output, is lifted.
    if (fd >= 0) ::tcflow(fd, TCOON);
}

bool TermiosSerialPort::ApplyDefinition(const std::string& definition) {
    const auto settings = ParseSerialDefinition(definition);
    speed_t speed{};
    if (fd < 0 || !settings || !BaudConstant(settings->baudRate, speed)) return false;

    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    // Raw binary bytes: no flow control in either direction, no character replaced,
    // stripped or marked, no signal characters, no echo.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | INPCK | IGNPAR);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= CREAD | CLOCAL;
    switch (settings->dataBits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
    }
    if (settings->stopBits == 2) t.c_cflag |= CSTOPB;
    if (settings->parity == 'E') t.c_cflag |= PARENB;
    if (settings->parity == 'O') t.c_cflag |= PARENB | PARODD;
    if (settings->parity == 'M' || settings->parity == 'S') return false; // no mark or space parity here
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return false;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return false;

    // tcsetattr succeeds when any one change took; read back what matters.
    termios back{};
    if (::tcgetattr(fd, &back) != 0) return false;
    const tcflag_t frame = CSIZE | CSTOPB | PARENB | PARODD;
    if ((back.c_cflag & frame) != (t.c_cflag & frame) || ::cfgetospeed(&back) != speed) return false;
    // A reply left over from the last user of the port would answer the first command.
    ::tcflush(fd, TCIOFLUSH);
    return true;
}

bool TermiosSerialPort::SetTimeouts(const SerialTimeouts& t) {
    if (fd < 0) return false;
    timeouts = t;
    return true;
}

bool TermiosSerialPort::SetModemLine(int line, bool on) {
    if (fd < 0) return false;
    return ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

bool TermiosSerialPort::SetDtr(bool on) { return SetModemLine(TIOCM_DTR, on); }
bool TermiosSerialPort::SetRts(bool on) { return SetModemLine(TIOCM_RTS, on); }

bool TermiosSerialPort::SendByte(uint8_t value) {
    if (fd < 0) return false;
    // A reply that came after its read gave up would answer this command.
    ::tcflush(fd, TCIFLUSH);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(timeouts.writeTotalMultiplierMs + timeouts.writeTotalConstantMs);
    for (;;) {
        const ssize_t n = ::write(fd, &value, 1);
        if (n == 1) return true;
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        short revents = 0;
        if (PollUntil(fd, POLLOUT, deadline, revents) <= 0) return false;
        if (revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    }
}

int TermiosSerialPort::ReadByte() {
    if (fd < 0) return -1;
    // One byte: the interval limit between bytes never comes into play.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(timeouts.readTotalMultiplierMs + timeouts.readTotalConstantMs);
    for (;;) {
        short revents = 0;
        if (PollUntil(fd, POLLIN, deadline, revents) <= 0) return -1;
        if (revents & POLLIN) {
            uint8_t b = 0;
            const ssize_t n = ::read(fd, &b, 1);
            if (n == 1) return b;
            // 0 is a hang-up: the other side of the line is gone.
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) return -1;
            continue;
        }
        // Hang-up or error without data: no byte can come any more.
        return -1;
    }
}

std::unique_ptr<SerialPort> TermiosSerialPortOpener::Open(const std::string& portName) {
    const int number = ComPortNumber(portName);
    if (number == 0) return nullptr;
    return TermiosSerialPort::Open(ComPortDevicePath(number));
}

#ifndef _WIN32
SerialPortOpener& PlatformSerialPortOpener() {
    static TermiosSerialPortOpener opener;
    return opener;
}
#endif

} // namespace kelvara
