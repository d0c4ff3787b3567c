/*
 * Drives a serial port through a synchronous Win32 handle that the object owns. Open makes the
 * object; the line settings and time-outs are applied to it before bytes go out and come in one at
 * a time. A null handle stands for a closed port, on which the methods do nothing or report
 * failure.
 */
#include "hardware/platform/win32_serial_port.h"

#include <windows.h>

#include "hardware/platform/com_port_map.h"

namespace kelvara {

namespace {

HANDLE H(void* h) { return static_cast<HANDLE>(h); }

} // namespace

std::unique_ptr<Win32SerialPort> Win32SerialPort::Open(const std::string& portName) {
    const HANDLE h = ::CreateFileA(portName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
    // The failure value is not null, so it must be caught here: the other methods test only for
    // null.
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::unique_ptr<Win32SerialPort>(new Win32SerialPort(h));
}

Win32SerialPort::~Win32SerialPort() { Close(); }

void Win32SerialPort::Close() {
    if (!handle) return;
    ::CloseHandle(H(handle));
    // The destructor calls Close again, and the null keeps it from closing the handle twice.
    handle = nullptr;
}

void Win32SerialPort::ClearError() {
    if (!handle) return;
    DWORD errors = 0;
    COMSTAT status{};
    ::ClearCommError(H(handle), &errors, &status);
}

bool Win32SerialPort::ApplyDefinition(const std::string& definition) {
    if (!handle) return false;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ::GetCommState(H(handle), &dcb);
    // The flag word after the baud rate becomes 1: binary mode, every other flag off.
    dcb.fBinary = 1;
    dcb.fParity = 0;
    dcb.fOutxCtsFlow = 0;
    dcb.fOutxDsrFlow = 0;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = 0;
    dcb.fTXContinueOnXoff = 0;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.fErrorChar = 0;
    dcb.fNull = 0;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = 0;
    // The text is parsed into the local block and the port changes only at SetCommState, so a
    // definition that does not parse leaves the port as it was.
    if (!::BuildCommDCBA(definition.c_str(), &dcb)) return false;
    return ::SetCommState(H(handle), &dcb) != 0;
}

bool Win32SerialPort::SetTimeouts(const SerialTimeouts& t) {
    if (!handle) return false;
    COMMTIMEOUTS c{};
    c.ReadIntervalTimeout = t.readIntervalMs;
    c.ReadTotalTimeoutMultiplier = t.readTotalMultiplierMs;
    c.ReadTotalTimeoutConstant = t.readTotalConstantMs;
    c.WriteTotalTimeoutMultiplier = t.writeTotalMultiplierMs;
    c.WriteTotalTimeoutConstant = t.writeTotalConstantMs;
    return ::SetCommTimeouts(H(handle), &c) != 0;
}

bool Win32SerialPort::SetDtr(bool on) {
    return handle && ::EscapeCommFunction(H(handle), on ? SETDTR : CLRDTR) != 0;
}

bool Win32SerialPort::SetRts(bool on) {
    return handle && ::EscapeCommFunction(H(handle), on ? SETRTS : CLRRTS) != 0;
}

bool Win32SerialPort::SendByte(uint8_t value) {
    if (!handle) return false;
    // A reply that came after its read gave up would answer this command.
    ::PurgeComm(H(handle), PURGE_RXCLEAR);
    return ::TransmitCommChar(H(handle), static_cast<char>(value)) != 0;
}

int Win32SerialPort::ReadByte() {
    if (!handle) return -1;
    unsigned char b = 0;
    DWORD count = 0;
    // The count decides, not the call's own result.
    ::ReadFile(H(handle), &b, 1, &count, nullptr);
    // A read that times out can succeed with a count of 0. A received byte 0 is returned as 0, and
    // -1 lies outside 0..255.
    return count == 1 ? b : -1;
}

std::unique_ptr<SerialPort> Win32SerialPortOpener::Open(const std::string& portName) {
    // CreateFileA would open an ordinary file just as well, so a name without a port number is
    // turned away first.
    if (ComPortNumber(portName) == 0) return nullptr;
    return Win32SerialPort::Open(portName);
}

SerialPortOpener& PlatformSerialPortOpener() {
    static Win32SerialPortOpener opener;
    return opener;
}

} // namespace kelvara
