#pragma once
#include <cstdint>

namespace kelvara {

// The connected box kind. The codes are compared for equality only, never combined.
enum THardwareKind : int32_t {
    hkNone = 0,
    hkCompuLabCom = 1,
    hkSios = 4,
    hkZelle = 8,
    hkRsBox = 16,
    hkCamface = 32,
    hkCompuLabUsb = 64,
    hkCControl = 128,
};

// What each kind is: box_kinds.h.

} // namespace kelvara
