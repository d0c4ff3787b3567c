#pragma once
#include <vector>

#include "analysis/fit_text.h"
#include "common/result.h"
#include "recorders/measurement_file.h"

namespace kelvara {

// The points a fit of a recording is made on: the volts of one input over the time (Y-t),
// or U2 over U1 (X-Y), of the block the chart shows (the last that is not a comparison).
struct FitSeries {
    std::vector<double> X, Y;
    FitUnits Units;
};

// The inputs a fit can be made on: those a Y-t recording shows, 'B' of an X-Y one
// (U2 = input B over U1), none of the bit recorder.
std::vector<char> FitChannels(const MeasurementHeader& header);

// Seconds and volts (Y-t), volts over volts (X-Y).
FitUnits UnitsOf(const MeasurementHeader& header);

// The series of that input, or why there is none (German).
Result<FitSeries> SeriesOf(const Measurement& m, char channel);

} // namespace kelvara
