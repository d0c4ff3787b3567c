#pragma once
#include <cstdint>

namespace kelvara {

// One open serial port. The transport above it sends and reads single bytes.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual void Close() = 0;
};

} // namespace kelvara
