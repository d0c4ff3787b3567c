// Arbitrary bytes from a browser's connection, before the HTTP server sees them. The
// gate must judge them the same whether they come at once or cut into pieces, refuse
// only with a status it has an answer for, and let nothing through without the code.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "classview/request_gate.h"

namespace {

using namespace kelvara;

GateVerdict Worst(GateVerdict so, const GateVerdict& now) {
    if (so.kind == GateVerdict::Kind::Refuse) return so;
    if (now.kind != GateVerdict::Kind::Pending || so.kind == GateVerdict::Kind::Pending) return now;
    return so;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    GateLimits limits;
    limits.maxRequestLine = 256;
    limits.maxHead = 1024;
    RequestGate whole("123456", limits);
    const GateVerdict once = whole.Feed(bytes);

    // The same bytes in pieces whose lengths the input's first byte chooses.
    const size_t step = size > 0 ? 1 + data[0] % 7 : 1;
    RequestGate cut("123456", limits);
    GateVerdict pieces;
    for (size_t at = 0; at < size && !cut.Done(); at += step) pieces = Worst(pieces, cut.Feed(bytes.substr(at, step)));

    if ((once.kind == GateVerdict::Kind::Refuse) != (pieces.kind == GateVerdict::Kind::Refuse)) std::abort();
    if (once.kind == GateVerdict::Kind::Refuse && once.status != pieces.status) std::abort();
    if (once.kind == GateVerdict::Kind::Refuse && std::string_view(GateReason(once.status)) == "Error") std::abort();
    if (once.kind == GateVerdict::Kind::Pass && bytes.find("code=123456") == std::string_view::npos) std::abort();
    return 0;
}
