/*
 * Writes a fit as text for the chart, the command line and JSON. The first two share
 * ValueWithError, which rounds to what the error supports, while JSON gets the shortest digits
 * that keep the exact double. Names and units are looked up in the model table by the parameter's
 * index, so the parameters must be in the model's order.
 */
#include "analysis/fit_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelvara {

namespace {

std::string Decimals(double value, int decimals, NumberFormat f) { return FormatFixed(value, decimals, f); }

// Two decimals, or four significant digits for smaller magnitudes.
int PlainDecimals(double value) {
    const double a = std::fabs(value);
    if (a == 0 || a >= 0.01) return 2;
    // For 0.00123 the floor of the logarithm is −3, which gives 6 decimals and 0.001230. Zero has
    // returned above, since its logarithm is −infinity.
    return std::min(15, 3 - static_cast<int>(std::floor(std::log10(a))));
}

std::string Shortest(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// An x of the range reads as one ("0.0"), whole or not.
std::string Coordinate(double v) {
    std::string s = Shortest(v);
    // "5" becomes "5.0", while "0.5" and "1e+20" stay. The 'n' catches "nan" and "inf", which must
    // not get a ".0".
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

std::string WithUnit(std::string text, const std::string& unit) { return unit.empty() ? text : text + " " + unit; }

} // namespace

std::string ParameterUnitText(ParameterUnit unit, const FitUnits& u) {
    const bool known = !u.X.empty() && !u.Y.empty();
    switch (unit) {
    case ParameterUnit::Y: return u.Y;
    case ParameterUnit::YPerX: return known ? u.Y + "/" + u.X : "";
    case ParameterUnit::YPerXX:
        if (!known) return "";
        // With the same unit on both axes one power cancels: V/V² is written 1/V.
        return u.X == u.Y ? "1/" + u.X : u.Y + "/" + u.X + "²";
    case ParameterUnit::X: return u.X;
    case ParameterUnit::PerX:
        if (u.X.empty()) return "";
        return u.X == "s" ? "Hz" : "1/" + u.X;
    case ParameterUnit::Radian: return "rad";
    }
    return {};
}

std::string ValueWithError(const FittedParameter& p, NumberFormat f) {
    // !(p.Error > 0) is also true for NaN, so neither that nor an infinite error reaches the
    // logarithm below.
    if (p.Fixed || !(p.Error > 0) || !std::isfinite(p.Error)) return Decimals(p.Value, PlainDecimals(p.Value), f);
    // The power of ten of the error's first digit: −3 for 0.0038, which then prints with 3
    // decimals as 0.004.
    int place = static_cast<int>(std::floor(std::log10(p.Error)));
    // 0,0096 rounds to 0,01: one digit further left.
    if (std::round(p.Error / std::pow(10.0, place)) >= 10) ++place;
    // An error of 10 or more has a positive place, and the clamp then gives whole numbers: 12
    // prints as 12, not as 10.
    const int decimals = std::clamp(-place, 0, 15);
    return Decimals(p.Value, decimals, f) + " ± " + Decimals(p.Error, decimals, f);
}

std::string Significant(double v, int digits, NumberFormat f) {
    // 0.5203 has place −1, so 4 digits need 4 − 1 + 1 = 4 decimals. Digits before the decimal mark
    // are not rounded away: 12345 at 4 digits still prints in full. Zero and non-finite values
    // count as place 0 because their logarithm gives no usable one.
    const int place = v == 0 || !std::isfinite(v) ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
    return Decimals(v, std::clamp(digits - 1 - place, 0, 15), f);
}

std::string FitReadout(const FitResult& fit, const FitUnits& units, NumberFormat f) {
    const FitModel& model = ModelOf(fit.Model);
    std::string text = std::string(model.German) + ": ";
    for (size_t j = 0; j < fit.Parameters.size(); ++j) {
        const FittedParameter& p = fit.Parameters[j];
        text += std::string(model.Parameters[j].Symbol) + " = " +
                WithUnit(ValueWithError(p, f), ParameterUnitText(model.Parameters[j].Unit, units));
        if (p.Fixed) text += " (fest)";
        // WrappedReadout breaks the text at this separator, so the two must stay the same.
        text += "; ";
    }
    return text + "R² = " + Decimals(fit.R2, 4, f);
}

std::vector<std::string> FitLines(const FitResult& fit, const FitUnits& units, NumberFormat f) {
    const FitModel& model = ModelOf(fit.Model);
    std::vector<std::string> lines;
    for (size_t j = 0; j < fit.Parameters.size(); ++j) {
        const FittedParameter& p = fit.Parameters[j];
        std::string line = std::string(model.Parameters[j].Key) + " = " +
                           WithUnit(ValueWithError(p, f), ParameterUnitText(model.Parameters[j].Unit, units));
        if (p.Fixed) line += " (fest)";
        lines.push_back(line);
    }
    lines.push_back("R² = " + Decimals(fit.R2, 4, f));
    lines.push_back("Punkte = " + std::to_string(fit.Points));
    return lines;
}

std::string FitJson(const FitResult& fit) {
    const FitModel& model = ModelOf(fit.Model);
    std::string json = "{\"model\": \"" + std::string(model.Name) + "\", \"parameters\": {";
    for (size_t j = 0; j < fit.Parameters.size(); ++j) {
        const FittedParameter& p = fit.Parameters[j];
        if (j > 0) json += ", ";
        json += "\"" + std::string(model.Parameters[j].Key) + "\": {\"value\": " + Shortest(p.Value) +
                ", \"error\": " + Shortest(p.Error) + ", \"fixed\": " + (p.Fixed ? "true" : "false") + "}";
    }
    // Only the range goes through Coordinate: a bound of 0 is written 0.0, while an R² of 1 is
    // written 1.
    json += "}, \"r2\": " + Shortest(fit.R2) + ", \"points\": " + std::to_string(fit.Points) +
            ", \"from\": " + Coordinate(fit.From) + ", \"to\": " + Coordinate(fit.To) + "}";
    return json;
}

} // namespace kelvara
