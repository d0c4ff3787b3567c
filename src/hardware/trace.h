#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kelvara {

// Box traffic on standard error, one line per byte or USB request, for finding out why
// a box is not found. Switched on by KELVARA_TRACE=1 or kelvara-cli --trace; when off,
// each hook costs one test of a cached flag.
namespace trace_detail {
extern bool on;
}

inline bool TraceOn() { return trace_detail::on; }
void SetTraceOn(bool on);

// Where the lines go (each without its newline); an empty function restores standard
// error. Returns the sink that was set before.
using TraceSink = std::function<void(std::string_view line)>;
TraceSink SetTraceSink(TraceSink sink);

// "12.345 COM1 > 30", "12.347 COM1 SIOS < 0A", "COM1 < --" for a read without a byte;
// "12.400 USB#0 > 08 06 00 00 00" (control code, then the request), "USB#0 < " and the
// eight reply bytes, or "--" for a failed request. The kind's name follows the place
// once a kind is set.
void TraceSerialSent(int comPort, int32_t kind, uint8_t byte);
void TraceSerialReceived(int comPort, int32_t kind, int byteOrNone);
void TraceUsbRequest(std::string_view deviceNumber, int32_t kind, uint32_t code, std::span<const uint8_t> request);
void TraceUsbReply(std::string_view deviceNumber, int32_t kind, const uint8_t* reply, std::size_t size);

// One line as written, at `ms` milliseconds since the start.
std::string TraceLine(uint32_t ms, std::string_view place, int32_t kind, char direction, std::string_view payload);

} // namespace kelvara
