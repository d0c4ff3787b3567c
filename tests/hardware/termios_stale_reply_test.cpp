#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "hardware/platform/termios_serial_port.h"

using namespace kelvara;

namespace {

struct Pty {
    int master = -1;
    std::string slave;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) slave = ::ptsname(master);
    }
    ~Pty() {
        if (master >= 0) ::close(master);
    }
    int Received() const {
        pollfd p{master, POLLIN, 0};
        uint8_t b = 0;
        return ::poll(&p, 1, 1000) == 1 && ::read(master, &b, 1) == 1 ? b : -1;
    }
    bool Answer(uint8_t b) const { return ::write(master, &b, 1) == 1; }
};

// A box that answered after the read had given up: its byte sits in the port when the
// next command goes out, and must not be taken as that command's answer.
TEST(TermiosStaleReply, ALateReplyIsDroppedBeforeTheNextCommand) {
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    auto port = TermiosSerialPort::Open(pty.slave);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->ApplyDefinition("COM1:19200,N,8,2"));
    ASSERT_TRUE(port->SetTimeouts({200, 10, 200, 10, 20}));

    ASSERT_TRUE(port->SendByte(60));
    EXPECT_EQ(pty.Received(), 60);
    EXPECT_EQ(port->ReadByte(), -1); // no answer in time
    ASSERT_TRUE(pty.Answer(111));    // the late one
    ::usleep(20000);

    ASSERT_TRUE(port->SendByte(58));
    EXPECT_EQ(pty.Received(), 58);
    ASSERT_TRUE(pty.Answer(222));
    EXPECT_EQ(port->ReadByte(), 222);
}

// What came in answer to one command is still read after sending nothing more.
TEST(TermiosStaleReply, AnAnswerWaitingForItsReadIsKept) {
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    auto port = TermiosSerialPort::Open(pty.slave);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->ApplyDefinition("COM1:19200,N,8,2"));
    ASSERT_TRUE(port->SetTimeouts({200, 10, 200, 10, 20}));
    ASSERT_TRUE(port->SendByte(211));
    EXPECT_EQ(pty.Received(), 211);
    ASSERT_TRUE(pty.Answer(7));
    ::usleep(20000);
    EXPECT_EQ(port->ReadByte(), 7);
}

} // namespace
