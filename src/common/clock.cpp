#include "common/clock.h"

#include <chrono>

namespace kelvara {

uint32_t SteadyClock::NowMs() {
    using namespace std::chrono;
    static const steady_clock::time_point origin = steady_clock::now();
    const auto ms = duration_cast<milliseconds>(steady_clock::now() - origin).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void DelayMs(Clock& clock, uint32_t ms) {
    const uint32_t start = clock.NowMs();
    while (static_cast<uint32_t>(clock.NowMs() - start) < ms) {
    }
}

} // namespace kelvara
