// The termios port on a pty whose other side sends arbitrary bytes: every byte sent
// arrives, every byte read is the next one written, in order, and once they are used up
// a read gives -1 after its short time-out.
#include <cstdint>
#include <cstdlib>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "hardware/platform/termios_serial_port.h"
#include "hardware/serial_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvara;
    if (size < 1 || size > 512) return 0;
    int box = -1, slave = -1;
    char name[128];
    if (::openpty(&box, &slave, name, nullptr, nullptr) != 0) std::abort();
    ::close(slave); // the port opens it by name, as a user's device
    termios raw{};
    ::tcgetattr(box, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(box, TCSANOW, &raw);
    {
        const auto port = TermiosSerialPort::Open(name);
        if (!port) std::abort();
        if (!port->ApplyDefinition(data[0] & 1 ? kSerialTemplate9600 : kSerialTemplate19200)) std::abort();
        SerialTimeouts t;
        t.readTotalConstantMs = 1;
        port->SetTimeouts(t);
        const size_t n = size - 1;
        if (n > 0 && ::write(box, data + 1, n) != static_cast<ssize_t>(n)) std::abort();
        for (size_t i = 0; i < n; ++i)
            if (port->ReadByte() != data[1 + i]) std::abort();
        if (port->ReadByte() != -1) std::abort();
        for (size_t i = 0; i < n && i < 16; ++i)
            if (!port->SendByte(data[1 + i])) std::abort();
        for (size_t i = 0; i < n && i < 16; ++i) {
            uint8_t got = 0;
            if (::read(box, &got, 1) != 1 || got != data[1 + i]) std::abort();
        }
        port->Close();
    }
    ::close(box);
    return 0;
}
