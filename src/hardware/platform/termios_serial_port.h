#pragma once
#include <memory>
#include <string>

#include "hardware/platform/serial_port.h"

namespace kelvara {

// A serial port through termios: a tty device (a real UART, a USB adapter or a pty).
class TermiosSerialPort final : public SerialPort {
public:
    // Opens a terminal device for reading and writing, exclusively and not as the
    // controlling terminal. Null when the path cannot be opened or is no terminal.
    static std::unique_ptr<TermiosSerialPort> Open(const std::string& devicePath);
    ~TermiosSerialPort() override;

    void ClearError() override;
    bool ApplyDefinition(const std::string& definition) override;
    bool SetTimeouts(const SerialTimeouts& timeouts) override;
    bool SetDtr(bool on) override;
    bool SetRts(bool on) override;
    bool SendByte(uint8_t value) override;
    int ReadByte() override;
    void Close() override;

private:
    explicit TermiosSerialPort(int fd) : fd(fd) {}
    bool SetModemLine(int line, bool on);

    int fd;
    SerialTimeouts timeouts;
};

// COM1 to COM4 through the COM-port map.
class TermiosSerialPortOpener final : public SerialPortOpener {
public:
    std::unique_ptr<SerialPort> Open(const std::string& portName) override;
};

} // namespace kelvara
