#pragma once
#include <cstdint>

namespace kelvara::experiments {

// The one source of chance in the models: the same seed gives the same sequence on every
// machine and library (splitmix64), so a run can be repeated exactly.
class SeededNoise {
public:
    explicit SeededNoise(uint64_t seed) : state(seed) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Evenly in [-1, 1).
    double Symmetric() { return static_cast<double>(Next() >> 11) * 0x1.0p-52 - 1.0; }
    // Evenly one of 0..n-1.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state;
};

} // namespace kelvara::experiments
