#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace kelvara {

// Read and write time-outs of a port, in milliseconds. The total limit of a transfer is
// the constant plus the multiplier for every byte; the interval limit applies between
// the bytes of one read.
struct SerialTimeouts {
    uint32_t readIntervalMs = 0;
    uint32_t readTotalMultiplierMs = 0;
    uint32_t readTotalConstantMs = 0;
    uint32_t writeTotalMultiplierMs = 0;
    uint32_t writeTotalConstantMs = 0;
};

// One open serial port. The transport above it sends and reads single bytes; every
// operation reports failure as a value and none blocks past the port's time-outs.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Clears a line error so that sending and reading go on.
    virtual void ClearError() = 0;
    // Binary mode with every other option off, then the line settings of a mode
    // definition such as "COM3:19200,N,8,2". False when the text cannot be applied or
    // the port refuses the settings.
    virtual bool ApplyDefinition(const std::string& definition) = 0;
    virtual bool SetTimeouts(const SerialTimeouts& timeouts) = 0;
    virtual bool SetDtr(bool on) = 0;
    virtual bool SetRts(bool on) = 0;
    // Drops the bytes that came in unasked before sending: the box's protocols have no
    // framing, so a late reply would otherwise be read as the answer to this byte.
    virtual bool SendByte(uint8_t value) = 0;
    // One byte 0..255, or -1 when none came within the read time-out.
    virtual int ReadByte() = 0;
    virtual void Close() = 0;
};

// Opens ports by their names COM1 to COM4; null when the port cannot be opened.
class SerialPortOpener {
public:
    virtual ~SerialPortOpener() = default;
    virtual std::unique_ptr<SerialPort> Open(const std::string& portName) = 0;
};

// The platform's ports: termios through the COM-port map, or Win32.
SerialPortOpener& PlatformSerialPortOpener();

} // namespace kelvara
