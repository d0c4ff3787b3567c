#pragma once
#include <QLocale>
#include <cstdint>

#include "hardware/device.h"

namespace kelvara::gui {

// First clock reading at which the simulated input A has the given count.
inline uint32_t TimeOfInput(int value) {
    for (uint32_t ms = 0; ms < 40000; ++ms)
        if (Device::SimulatedAnalogInput(1, ms) == value) return ms;
    return 0;
}

// The application's numbers in German for as long as it lives.
struct GermanNumbers {
    QLocale before;
    GermanNumbers() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanNumbers() { QLocale::setDefault(before); }
};

} // namespace kelvara::gui
