/*
 * Turns a fit into one line of text and back again. Both directions join or split the same parts
 * at "; " and take keys and their order from the model table, so a change to the layout has to be
 * made in both. The reader gives up at the first part that doesn't match, so no half-read fit
 * comes out. The residual spread, the iteration count and the colour are not written and keep
 * their defaults after reading.
 */
#include "analysis/fit_file_line.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "analysis/plain_table.h"

namespace kelvara {

namespace {

// Without a precision, to_chars writes the shortest digits that read back to the same double, with
// '.' in every locale, so the swap below finds the mark. No double needs all 64 characters in this
// form.
std::string Number(double v, char decimal) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == '.') c = decimal;
    return s;
}

// Empty pieces are kept: "" gives one empty part and "a; " gives "a" and "". That lets the caller
// compare the number of parts exactly.
std::vector<std::string> Parts(const std::string& s) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = s.find("; ", from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 2;
    }
}

bool Prefixed(const std::string& s, const std::string& prefix, std::string& rest) {
    if (s.rfind(prefix, 0) != 0) return false;
    rest = s.substr(prefix.size());
    return true;
}

bool Num(const std::string& s, double& v) { return ParseTableNumber(s, v); }

} // namespace

std::string FitFileLine(const ChartFit& fit, char d) {
    const FitResult& r = fit.Result;
    const FitModel& model = ModelOf(r.Model);
    std::string line = std::string(model.Name) + "; Kanal " + fit.Channel + "; von " + Number(r.From, d) + " bis " +
                       Number(r.To, d);
    for (size_t j = 0; j < r.Parameters.size(); ++j) {
        const FittedParameter& p = r.Parameters[j];
        line += "; " + std::string(model.Parameters[j].Key) + " = " + Number(p.Value, d) +
                (p.Fixed ? " (fest)" : " ± " + Number(p.Error, d));
    }
    return line + "; R² = " + Number(r.R2, d) + "; Punkte = " + std::to_string(r.Points);
}

std::optional<ChartFit> ReadFitFileLine(const std::string& value) {
    const std::vector<std::string> parts = Parts(value);
    const FitModel* model = parts.empty() ? nullptr : FindModel(parts[0]);
    // Five parts come besides the parameters: name, channel, range, R² and points. A model with
    // three parameters needs exactly 8, and this check keeps each index into parts below in
    // bounds.
    if (!model || parts.size() != model->Parameters.size() + 5) return std::nullopt;
    ChartFit fit;
    FitResult& r = fit.Result;
    r.Model = model->Kind;
    std::string rest;
    if (!Prefixed(parts[1], "Kanal ", rest) || rest.size() != 1 || rest[0] < 'A' || rest[0] > 'D') return std::nullopt;
    fit.Channel = rest[0];
    // "von " is 4 bytes and " bis " is 5. In "von 0 bis 9,98" bis is 5, so the numbers are
    // substr(4, 1) and substr(10). The npos test must stand before the substr calls that compute
    // with bis.
    const size_t bis = parts[2].find(" bis ");
    if (!Prefixed(parts[2], "von ", rest) || bis == std::string::npos || !Num(parts[2].substr(4, bis - 4), r.From) ||
        !Num(parts[2].substr(bis + 5), r.To))
        return std::nullopt;
    for (size_t j = 0; j < model->Parameters.size(); ++j) {
        if (!Prefixed(parts[3 + j], std::string(model->Parameters[j].Key) + " = ", rest)) return std::nullopt;
        FittedParameter p;
        // "±" takes more than one byte in UTF-8, so its length is asked of the literal. " (fest)"
        // is 7 bytes, and the size must exceed that so that something is left for the value.
        const size_t pm = rest.find(" ± ");
        if (rest.size() > 7 && rest.compare(rest.size() - 7, 7, " (fest)") == 0) {
            p.Fixed = true;
            if (!Num(rest.substr(0, rest.size() - 7), p.Value)) return std::nullopt;
        } else if (pm == std::string::npos || !Num(rest.substr(0, pm), p.Value) ||
                   !Num(rest.substr(pm + std::string(" ± ").size()), p.Error) || p.Error < 0) {
            return std::nullopt;
        }
        r.Parameters.push_back(p);
    }
    const size_t k = 3 + model->Parameters.size();
    if (!Prefixed(parts[k], "R² = ", rest) || !Num(rest, r.R2)) return std::nullopt;
    if (!Prefixed(parts[k + 1], "Punkte = ", rest)) return std::nullopt;
    int points = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), points);
    // from_chars stops quietly at the first character that is no digit, so the end is compared
    // too: "500x" is refused, as is a count too large for int.
    if (ec != std::errc() || end != rest.data() + rest.size() || points < 0) return std::nullopt;
    r.Points = points;
    return fit;
}

} // namespace kelvara
