/*
 * Runs a recorder's tick at its timer's interval until the timer is off, done() holds or a signal
 * arrives. Both loops poll one flag that the signal handler sets and nothing clears, so after an
 * interrupt later calls return without ticking or waiting.
 */
#include "cli/tick_loop.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "common/clock.h"

namespace kelvara::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

} // namespace

void RunTicks(Clock& clock, const TickTimer& timer, const std::function<void()>& tick,
              const std::function<bool()>& done) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    uint32_t last = clock.NowMs();
    while (timer.Enabled() && !done() && !interrupted) {
        const uint32_t due = last + static_cast<uint32_t>(timer.Interval());
        // The signed difference survives the clock's wrap: last 0xFFFFFFF0 plus 100 gives due
        // 0x54, and at 0xFFFFFFFA the wait is 90.
        const auto wait = static_cast<int32_t>(due - clock.NowMs());
        if (wait > 0) {
            // Short naps, so that an interrupt is noticed also at "Sehr Langsam".
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(wait, 50)));
            continue;
        }
        last = clock.NowMs();
        tick();
    }
}

void WaitForInterrupt() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    while (!interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

} // namespace kelvara::cli
