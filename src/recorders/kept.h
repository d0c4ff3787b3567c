#pragma once
#include <algorithm>
#include <cstdint>

namespace kelvara {

// The USB box reads up to 259; a recorder keeps the top of the byte range rather than
// the low bits, so that 5.08 V never comes back as 0.06 V.
inline uint8_t Kept(int reading) { return static_cast<uint8_t>(std::clamp(reading, 0, 255)); }

} // namespace kelvara
