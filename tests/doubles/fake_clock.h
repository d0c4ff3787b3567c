#pragma once
#include <cstdint>

#include "common/clock.h"

namespace kelvara {

// Test double: time moves only when told to. Each reading can also advance it by a
// fixed step, so busy waits on it end without a second thread.
class FakeClock final : public Clock {
public:
    explicit FakeClock(uint32_t startMs = 0, uint32_t stepPerReadMs = 0)
        : now(startMs), step(stepPerReadMs) {}
    uint32_t NowMs() override {
        const uint32_t t = now;
        now += step;
        ++readings;
        return t;
    }
    void Set(uint32_t ms) { now = ms; }
    void Advance(uint32_t ms) { now += ms; }
    void SetStepPerRead(uint32_t ms) { step = ms; }
    uint32_t Peek() const { return now; }
    uint64_t Readings() const { return readings; }

private:
    uint32_t now;
    uint32_t step;
    uint64_t readings = 0;
};

} // namespace kelvara
