/*
 * Formats box traffic as text lines and passes them to a sink or, without one, to standard error.
 * The Trace functions build the place and the hex payload, and Emit adds the time and delivers the
 * line. They do not test the switch themselves, so a caller asks TraceOn first. The switch and the
 * sink are shared by the whole process.
 */
#include "hardware/trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hardware/box_kinds.h"

namespace kelvara {

namespace {

// A steady clock does not jump when the system time is set, so the stamps keep their order.
const auto kStart = std::chrono::steady_clock::now();

bool AskedForByEnvironment() {
    const char* v = std::getenv("KELVARA_TRACE");
    return v && std::strcmp(v, "1") == 0;
}

TraceSink& Sink() {
    // Made on first use, so it is ready even when called while other static objects are still
    // being set up.
    static TraceSink sink;
    return sink;
}

uint32_t MsSinceStart() {
    const auto d = std::chrono::steady_clock::now() - kStart;
    // The 32-bit count starts again from 0 after about 49 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void AppendHex(std::string& out, uint32_t value) {
    char text[12];
    // Two digits at least, more when needed: 8 gives 08 and 300 gives 12C.
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    if (!out.empty()) out += ' ';
    out += text;
}

std::string Hex(std::span<const uint8_t> bytes) {
    std::string out;
    for (uint8_t b : bytes) AppendHex(out, b);
    return out;
}

void Emit(std::string_view place, int32_t kind, char direction, std::string_view payload) {
    const std::string line = TraceLine(MsSinceStart(), place, kind, direction, payload);
    // An empty std::function tests false; calling it would throw.
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::string ComPlace(int comPort) { return "COM" + std::to_string(comPort); }
std::string UsbPlace(std::string_view number) { return "USB#" + std::string(number); }

} // namespace

namespace trace_detail {
// The environment is read once at start-up; after that only SetTraceOn changes the flag.
bool on = AskedForByEnvironment();
}

void SetTraceOn(bool on) { trace_detail::on = on; }

TraceSink SetTraceSink(TraceSink sink) { return std::exchange(Sink(), std::move(sink)); }

std::string TraceLine(uint32_t ms, std::string_view place, int32_t kind, char direction, std::string_view payload) {
    char stamp[24];
    // 12005 ms becomes 12.005; without the zero padding it would read 12.5.
    std::snprintf(stamp, sizeof stamp, "%u.%03u ", static_cast<unsigned>(ms / 1000), static_cast<unsigned>(ms % 1000));
    std::string line = stamp;
    line += place;
    if (kind != hkNone) {
        line += ' ';
        line += KindInfo(kind).traceName;
    }
    line += ' ';
    line += direction;
    line += ' ';
    line += payload;
    return line;
}

void TraceSerialSent(int comPort, int32_t kind, uint8_t byte) { Emit(ComPlace(comPort), kind, '>', Hex({&byte, 1})); }

void TraceSerialReceived(int comPort, int32_t kind, int byteOrNone) {
    if (byteOrNone < 0) return Emit(ComPlace(comPort), kind, '<', "--");
    const uint8_t byte = static_cast<uint8_t>(byteOrNone);
    Emit(ComPlace(comPort), kind, '<', Hex({&byte, 1}));
}

void TraceUsbRequest(std::string_view deviceNumber, int32_t kind, uint32_t code, std::span<const uint8_t> request) {
    std::string payload;
    AppendHex(payload, code);
    // Hex begins with an empty string and adds no leading space, so the gap after the code is put
    // in here.
    payload += ' ';
    payload += Hex(request);
    Emit(UsbPlace(deviceNumber), kind, '>', payload);
}

void TraceUsbReply(std::string_view deviceNumber, int32_t kind, const uint8_t* reply, std::size_t size) {
    Emit(UsbPlace(deviceNumber), kind, '<', reply ? Hex({reply, size}) : std::string("--"));
}

} // namespace kelvara
