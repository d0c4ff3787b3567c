#include "common/clock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <ctime>
#endif

namespace kelvara {

namespace {

// A sleep ends this much after its deadline in the common case (the kernel's timer
// slack and the wake-up); the high-resolution timer on Windows is coarser.
#ifdef _WIN32
constexpr auto kWakeMargin = std::chrono::microseconds(500);
#else
constexpr auto kWakeMargin = std::chrono::microseconds(100);
#endif

#ifdef _WIN32
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// One timer per thread, made on its first wait. Before Windows 10 (1803) there are no
// high-resolution timers: the plain one fires on the system tick, so it is set to that
// much earlier and the spin of WaitUntil makes up the rest.
struct ThreadTimer {
    HANDLE handle = nullptr;
    std::chrono::microseconds early{0};
    ThreadTimer() {
        handle = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (!handle) {
            handle = CreateWaitableTimerW(nullptr, TRUE, nullptr);
            early = std::chrono::microseconds(16000);
        }
    }
    ~ThreadTimer() {
        if (handle) CloseHandle(handle);
    }
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;
};
#endif

} // namespace

#ifdef _WIN32
void SleepUntil(Deadline until) {
    thread_local ThreadTimer timer;
    const auto left = until - timer.early - std::chrono::steady_clock::now();
    if (!timer.handle || left <= std::chrono::steady_clock::duration::zero()) return;
    LARGE_INTEGER due;
    // Negative: relative, in 100 ns units; the monotonic deadline has no absolute form here.
    due.QuadPart = -static_cast<LONGLONG>(std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() / 100);
    if (SetWaitableTimer(timer.handle, &due, 0, nullptr, nullptr, FALSE)) WaitForSingleObject(timer.handle, INFINITE);
}
#else
void SleepUntil(Deadline until) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    // An absolute end on CLOCK_MONOTONIC, so that a signal in between does not stretch it.
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    const long long ns = static_cast<long long>(at.tv_nsec) + left.count();
    at.tv_sec += static_cast<time_t>(ns / 1000000000);
    at.tv_nsec = static_cast<long>(ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}
#endif

void Clock::WaitMs(uint32_t ms) {
    const uint32_t start = NowMs();
    while (static_cast<uint32_t>(NowMs() - start) < ms) {
    }
}

uint32_t SteadyClock::NowMs() {
    using namespace std::chrono;
    static const steady_clock::time_point origin = steady_clock::now();
    const auto ms = duration_cast<milliseconds>(steady_clock::now() - origin).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void SteadyClock::WaitMs(uint32_t ms) {
    if (ms == 0) return;
    WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

void DelayMs(Clock& clock, uint32_t ms) { clock.WaitMs(ms); }

Deadline WakeBefore(Deadline deadline) { return deadline - kWakeMargin; }

void WaitUntil(Deadline deadline) {
    const Deadline wake = WakeBefore(deadline);
    if (std::chrono::steady_clock::now() < wake) SleepUntil(wake);
    while (std::chrono::steady_clock::now() < deadline) {
    }
}

} // namespace kelvara
