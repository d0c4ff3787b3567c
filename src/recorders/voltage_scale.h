#pragma once

namespace kelvara {

// Counts per volt with which the recorders turn raw readings into volts: 255 counts are
// 5 V, or 2.5 V once a Zelle box has been found (a one-way switch for the whole run).
struct VoltageScale {
    double CountsPerVolt = 51.0;
};

} // namespace kelvara
