#include "cli/tick_loop.h"

#include <chrono>
#include <thread>

#include "hardware/platform/clock.h"

namespace kelvara::cli {

void RunTicks(Clock& clock, const TickTimer& timer, const std::function<void()>& tick,
              const std::function<bool()>& done) {
    uint32_t next = clock.NowMs() + static_cast<uint32_t>(timer.Interval());
    while (timer.Enabled() && !done()) {
        const auto wait = static_cast<int32_t>(next - clock.NowMs());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        tick();
        next += static_cast<uint32_t>(timer.Interval());
        // A tick that took longer than an interval does not make the next ones queue up.
        if (static_cast<int32_t>(clock.NowMs() - next) > 0) next = clock.NowMs();
    }
}

} // namespace kelvara::cli
