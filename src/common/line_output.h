#pragma once
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>

#include "common/byte_sink.h"

namespace kelvara {

// Whole lines into a sink, every write checked. A piece of lines that cannot be written
// completely is taken back out of the destination (where it is a file), so that what stays
// ends with the last piece written whole; from the first failure on nothing more is written.
class LineOutput {
public:
    explicit LineOutput(ByteSink& sink) : sink(sink) {}

    // One or more lines, each ending in '\n'; false once anything has failed.
    bool Write(std::string_view lines);
    // The final flush and close; false when they or any write failed.
    bool Close();

    bool Failed() const { return error != 0; }
    // The errno value of the first failure, 0 without one.
    int Error() const { return error; }
    // Complete lines the destination holds.
    int64_t Lines() const { return lines; }

private:
    ByteSink& sink;
    uint64_t kept = 0; // bytes of the pieces written whole
    int64_t lines = 0;
    int error = 0;
    bool closed = false;
};

// A LineOutput as an output stream: what is written collects until the stream is flushed
// and goes out then as one piece, its complete lines only. A failure sets the stream bad.
class LineStreamBuffer final : public std::streambuf {
public:
    explicit LineStreamBuffer(LineOutput& out) : out(out) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    LineOutput& out;
    std::string pending;
};

} // namespace kelvara
