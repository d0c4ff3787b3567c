#pragma once
#include <array>
#include <cstdint>

namespace kelvara {

// One time base of the Y-t and bit recorders: a sweep of DurationMs with Capacity samples.
struct TimeBase {
    const char* Text;   // entry text of the drop-down list, Windows-1252
    int32_t DurationMs;
    int32_t Capacity;   // samples per sweep
    double GridStep;    // seconds between X grid lines; 0 lets the chart take a tenth

    int32_t IntervalMs() const { return DurationMs / Capacity; }
    int32_t XmaxSeconds() const { return DurationMs / 1000; }
};

inline constexpr int TimeBaseCount = 23;
extern const std::array<TimeBase, TimeBaseCount> TimeBaseTable;

// The row of an entry number, or nullptr when no such entry exists.
const TimeBase* TimeBaseRow(int entry);

} // namespace kelvara
