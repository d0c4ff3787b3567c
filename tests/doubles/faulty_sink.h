#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/byte_sink.h"

namespace kelvara::test {

// A destination that keeps the bytes in memory and fails as a full disk does: writes go
// through up to failAt bytes (the write that reaches it is cut short there), every write
// after that fails with the given errno; Close fails with closeError.
class FaultySink final : public ByteSink {
public:
    std::string bytes;
    uint64_t failAt = UINT64_MAX;
    int error = ENOSPC;
    int closeError = 0;
    int writes = 0; // calls of Write

    long long Write(const char* data, size_t size, int& why) override {
        ++writes;
        const uint64_t room = bytes.size() < failAt ? failAt - bytes.size() : 0;
        if (room == 0) {
            why = error;
            return -1;
        }
        const size_t n = size < room ? size : static_cast<size_t>(room);
        bytes.append(data, n);
        return static_cast<long long>(n);
    }
    void CutBack(uint64_t size) override {
        if (size < bytes.size()) bytes.resize(static_cast<size_t>(size));
    }
    int Close() override { return closeError; }
};

} // namespace kelvara::test
