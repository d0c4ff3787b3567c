#pragma once
#include <chrono>
#include <cstdint>

namespace kelvara {

// Millisecond clock as an unsigned 32-bit count that wraps after about 49.7 days.
// All waiting and time stamping in the core goes through it, so tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() = 0;
    // Returns once ms have passed on this clock. By default it reads the clock until
    // then, so a clock that tests move forward on each reading ends the wait by itself.
    virtual void WaitMs(uint32_t ms);
};

// The machine's monotonic clock, counted from the first call in the process.
class SteadyClock final : public Clock {
public:
    uint32_t NowMs() override;
    // Exact to a fraction of a millisecond from the moment of the call, without keeping
    // a processor busy for more than the last moments of the wait.
    void WaitMs(uint32_t ms) override;
};

// Waits on the clock until ms have passed, across its wrap.
void DelayMs(Clock& clock, uint32_t ms);

// An instant on the machine's monotonic clock, for waits that must end on time.
using Deadline = std::chrono::steady_clock::time_point;

// How early a sleep aimed at a deadline ends, so that waking up late still keeps it.
Deadline WakeBefore(Deadline deadline);

// Sleeps until the deadline without using a processor; it may end a little late.
void SleepUntil(Deadline deadline);

// Sleeps until shortly before the deadline, then watches the clock for the rest.
void WaitUntil(Deadline deadline);

} // namespace kelvara
