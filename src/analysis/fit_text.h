#pragma once
#include <string>
#include <vector>

#include "analysis/fit.h"
#include "common/number_format.h"

namespace kelvara {

// The units of a fit's axes ("s", "V"); empty where unknown, as in a plain table.
struct FitUnits {
    std::string X, Y;
};

// A parameter's unit for the axes' units: "V/s" for m over time, "Hz" for f over
// seconds, "rad" for φ; empty when the axes' units are unknown (φ keeps "rad").
std::string ParameterUnitText(ParameterUnit unit, const FitUnits& units);

// "1,002 ± 0,004": the error to one significant digit and the value to the same place;
// a fixed value (or an error of 0) to two decimals, or four significant digits when
// smaller.
std::string ValueWithError(const FittedParameter& p, NumberFormat format);

// A number to that many significant digits, no exponent: "0,5203", "1234".
std::string Significant(double value, int digits, NumberFormat format);

// "Aufladung: A = 4,98 ± 0,01 V; τ = 1,002 ± 0,004 s; C = 0,00 V (fest); R² = 0,9998"
std::string FitReadout(const FitResult& fit, const FitUnits& units, NumberFormat format);

// The command line's lines: one per parameter with its ASCII key ("tau = 1,002 ± 0,004 s"),
// then "R² = 0,9998" and "Punkte = 500".
std::vector<std::string> FitLines(const FitResult& fit, const FitUnits& units, NumberFormat format);

// One JSON object with every number in full double precision, locale-free.
std::string FitJson(const FitResult& fit);

} // namespace kelvara
