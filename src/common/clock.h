#pragma once
#include <cstdint>

namespace kelvara {

// Millisecond clock as an unsigned 32-bit count that wraps after about 49.7 days.
// All waiting and time stamping in the core goes through it, so tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() = 0;
};

// The machine's monotonic clock, counted from the first call in the process.
class SteadyClock final : public Clock {
public:
    uint32_t NowMs() override;
};

// Waits on the clock until ms have passed, across its wrap; a busy wait, so it is
// accurate to the millisecond.
void DelayMs(Clock& clock, uint32_t ms);

} // namespace kelvara
