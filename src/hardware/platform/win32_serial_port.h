#pragma once
#include <memory>
#include <string>

#include "hardware/platform/serial_port.h"

namespace kelvara {

// A serial port through the Win32 communications calls.
class Win32SerialPort final : public SerialPort {
public:
    // Opens "COM1".."COM4" for reading and writing, not shared, synchronous.
    static std::unique_ptr<Win32SerialPort> Open(const std::string& portName);
    ~Win32SerialPort() override;

    void ClearError() override;
    bool ApplyDefinition(const std::string& definition) override;
    bool SetTimeouts(const SerialTimeouts& timeouts) override;
    bool SetDtr(bool on) override;
    bool SetRts(bool on) override;
    bool SendByte(uint8_t value) override;
    int ReadByte() override;
    void Close() override;

private:
    explicit Win32SerialPort(void* handle) : handle(handle) {}
    void* handle; // HANDLE, kept out of the header so that it needs no windows.h
};

class Win32SerialPortOpener final : public SerialPortOpener {
public:
    std::unique_ptr<SerialPort> Open(const std::string& portName) override;
};

} // namespace kelvara
