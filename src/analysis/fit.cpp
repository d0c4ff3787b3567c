/*
 * Fits a model curve to measured points by least squares and reports the parameters with their
 * errors, R² and the residual spread. Fit checks the request, hands a trimmed copy to SolveLinear
 * or SolveNonlinear, which both fill a Solved, then restores the fixed values, normalises the
 * result and computes the statistics. A parameter is known throughout by its index in the model's
 * list, so the vectors of fixed flags, values and variances run in parallel. PointsBetween stands
 * apart and picks the points of an x range.
 */
#include "analysis/fit.h"

#include <gsl/gsl_errno.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/least_squares.h"
#include "analysis/start_values.h"

namespace kelvara {

namespace {

// The kind travels as the status's integer code, so a caller can tell the failures apart without
// reading the text.
Status Failed(FitErrorKind kind, std::string why) { return Status::Failed(std::move(why), static_cast<int>(kind)); }

// The columns of a linear model at the points, in its parameter order.
std::vector<std::vector<double>> Columns(FitModelKind kind, const std::vector<double>& x) {
    const size_t n = x.size();
    std::vector<double> one(n, 1.0), sq(n);
    for (size_t i = 0; i < n; ++i) sq[i] = x[i] * x[i];
    switch (kind) {
    case FitModelKind::Gerade: return {x, one};
    case FitModelKind::Ursprung: return {x};
    case FitModelKind::Parabel: return {sq, x, one};
    default: return {};
    }
}

// Both vectors have one entry for each parameter, fixed ones included. A linear solution leaves
// the iterations at 0.
struct Solved {
    std::vector<double> values, variances;
    double ssr = 0;
    int iterations = 0;
};

Status SolveLinear(const FitRequest& r, const std::vector<bool>& fixed, std::vector<double> values, Solved& out) {
    const FreeShare free = WithoutFixedColumns(Columns(r.Model, r.X), r.Y, fixed, values);
    const std::vector<size_t>& freeIndex = free.Index;
    const LinearSolution s = LinearLeastSquares(free.Columns, free.Rest);
    if (s.Singular)
        return Failed(FitErrorKind::Singular, "singuläre Matrix: die Messpunkte legen die Parameter nicht fest");
    out.variances.assign(values.size(), 0.0);
    // The reduced system numbers only the free parameters; freeIndex leads each coefficient back
    // to its place in the full list, while the fixed places keep their value and variance 0.
    for (size_t j = 0; j < freeIndex.size(); ++j) {
        values[freeIndex[j]] = s.Coefficients[j];
        out.variances[freeIndex[j]] = s.Variances[j];
    }
    out.values = values;
    out.ssr = s.Ssr;
    return Status::Ok();
}

Status SolveNonlinear(const FitRequest& r, const std::vector<bool>& fixed, const std::vector<double>& values,
                          Solved& out) {
    std::vector<double> start = values;
    if (r.Start.empty()) {
        start = StartValues(r.Model, r.X, r.Y, fixed, values);
    } else {
        // Start values given for fixed parameters are ignored.
        for (size_t j = 0; j < start.size(); ++j)
            if (!fixed[j]) start[j] = r.Start[j];
    }
    // Besides non-finite numbers, a zero in place 1 is refused for every model that comes here
    // except Sinus.
    for (size_t j = 0; j < start.size(); ++j)
        if (!std::isfinite(start[j]) || (r.Model != FitModelKind::Sinus && j == 1 && start[j] == 0))
            return Failed(FitErrorKind::BadInput, "ungültiger Startwert");
    const NonlinearSolution s = NonlinearLeastSquares(r.Model, r.X, r.Y, start, fixed);
    // Convergence alone is not enough: one value or variance that is not finite turns the outcome
    // into a failure.
    bool finite = s.State == NonlinearSolution::Outcome::Converged;
    for (size_t j = 0; finite && j < s.Values.size(); ++j)
        finite = std::isfinite(s.Values[j]) && std::isfinite(s.Variances[j]);
    if (s.State == NonlinearSolution::Outcome::Singular)
        return Failed(FitErrorKind::Singular, "singuläre Matrix: die Messpunkte legen die Parameter nicht fest");
    if (!finite)
        return Failed(FitErrorKind::NoConvergence,
                      "keine Konvergenz nach " + std::to_string(s.Iterations) + " Schritten");
    out.values = s.Values;
    out.variances = s.Variances;
    out.ssr = s.Ssr;
    out.iterations = s.Iterations;
    return Status::Ok();
}

// One curve has many parameter sets; the one shown has A ≥ 0, f ≥ 0 and φ in (−π, π].
void Normalise(FitModelKind kind, std::vector<double>& v, const std::vector<bool>& fixed) {
    if (kind != FitModelKind::Sinus) return;
    const double pi = std::numbers::pi;
    // The curve stays the same because sin(−u + φ) = sin(u + π − φ): f = −50 with φ = 0.5 becomes
    // f = 50 with φ ≈ 2.64. Both parameters must be free, as both change.
    if (v[1] < 0 && !fixed[1] && !fixed[2]) {
        v[1] = -v[1];
        v[2] = pi - v[2];
    }
    // Here −sin(u) = sin(u + π) allows the change of sign, again only if the phase may move with
    // it.
    if (v[0] < 0 && !fixed[0] && !fixed[2]) {
        v[0] = -v[0];
        v[2] += pi;
    }
    if (!fixed[2]) {
        // The remainder lies between −π and π with both ends possible, so −π itself is moved to π.
        // A phase of 4 becomes about −2.28.
        v[2] = std::remainder(v[2], 2 * pi);
        if (v[2] <= -pi) v[2] += 2 * pi;
    }
}

} // namespace

Result<FitResult> Fit(const FitRequest& r) {
    // GSL's default handler aborts the program on an error. Switching it off holds for the whole
    // process.
    gsl_set_error_handler_off();
    const FitModel& model = ModelOf(r.Model);
    const size_t np = model.Parameters.size();
    const size_t n = std::min(r.X.size(), r.Y.size());

    std::vector<bool> fixed(np, false);
    std::vector<double> values(np, 0.0);
    // If a key is given twice, the later value wins.
    for (const FixedParameter& f : r.Fixed) {
        const int j = ParameterIndex(model, f.Key);
        if (j < 0) {
            std::string allowed;
            for (const FitParameter& p : model.Parameters) allowed += (allowed.empty() ? "" : ", ") + std::string(p.Key);
            return Failed(FitErrorKind::BadInput, "unbekannter Parameter „" + f.Key + "“ für " + model.German +
                                                      " (erlaubt: " + allowed + ")");
        }
        if (!std::isfinite(f.Value)) return Failed(FitErrorKind::BadInput, "fester Wert von " + f.Key + " ist keine Zahl");
        if (f.Value == 0 && model.Parameters[static_cast<size_t>(j)].Unit == ParameterUnit::X)
            return Failed(FitErrorKind::BadInput, "τ = 0 ist keine Zeitkonstante");
        fixed[static_cast<size_t>(j)] = true;
        values[static_cast<size_t>(j)] = f.Value;
    }
    const size_t freeCount = static_cast<size_t>(std::count(fixed.begin(), fixed.end(), false));
    if (freeCount == 0) return Failed(FitErrorKind::BadInput, "alle Parameter sind fest: nichts anzupassen");
    if (!r.Start.empty() && r.Start.size() != np) return Failed(FitErrorKind::BadInput, "falsche Zahl von Startwerten");

    // Only the points that have both coordinates are checked, and the message counts them from 1.
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(r.X[i]) || !std::isfinite(r.Y[i]))
            return Failed(FitErrorKind::BadInput, "Messpunkt " + std::to_string(i + 1) + " ist keine endliche Zahl");
    // One point more than there are free parameters keeps the divisor of the residual spread at 1
    // or above: a Gerade with both parameters free needs three points. It also rules out an empty
    // set before the minimum and maximum are taken.
    if (n <= freeCount)
        return Failed(FitErrorKind::TooFewPoints, "zu wenige Messpunkte: " + std::to_string(n) + " für " +
                                                      std::to_string(freeCount) + " freie Parameter, nötig sind " +
                                                      std::to_string(freeCount + 1));
    FitRequest req = r;
    req.X.resize(n);
    req.Y.resize(n);
    // These iterators point into req.X and are read again at the end for the range, so req.X must
    // not be resized or reordered after this.
    const auto [xlo, xhi] = std::minmax_element(req.X.begin(), req.X.end());
    // A line through the origin has only its slope to find, so points at one single x can be
    // enough for it.
    if (*xlo == *xhi && r.Model != FitModelKind::Ursprung)
        return Failed(FitErrorKind::Singular, "alle x-Werte sind gleich: keine Kurve bestimmbar");
    const auto [ylo, yhi] = std::minmax_element(req.Y.begin(), req.Y.end());
    // Level y values remain acceptable for linear models, where a Gerade simply gets slope 0, and
    // for a nonlinear model whose parameter 0 is fixed.
    if (*ylo == *yhi && !model.Linear && !fixed[0])
        return Failed(FitErrorKind::Singular,
                      std::string("alle y-Werte sind gleich: keine Kurve „") + model.German + "“ bestimmbar");

    Solved s;
    const Status solved = model.Linear ? SolveLinear(req, fixed, values, s) : SolveNonlinear(req, fixed, values, s);
    if (!solved) return solved;
    // The fixed values go back in exactly as they were given, before Normalise looks at the signs.
    for (size_t j = 0; j < np; ++j)
        if (fixed[j]) s.values[j] = values[j];
    Normalise(r.Model, s.values, fixed);

    FitResult res;
    res.Model = r.Model;
    for (size_t j = 0; j < np; ++j)
        res.Parameters.push_back({s.values[j], fixed[j] ? 0.0 : std::sqrt(s.variances[j]), fixed[j]});
    double mean = 0;
    // Ursprung has no constant term, so its R² compares with the line y = 0 instead of the mean.
    if (r.Model != FitModelKind::Ursprung) {
        for (double y : req.Y) mean += y;
        mean /= static_cast<double>(n);
    }
    double sst = 0;
    for (double y : req.Y) sst += (y - mean) * (y - mean);
    // With ssr = 2 and sst = 50 this is 0.96. When sst is 0 there is no spread to explain, and 1
    // is reported in place of a division by zero.
    res.R2 = sst > 0 ? 1 - s.ssr / sst : 1.0;
    res.ResidualSd = std::sqrt(s.ssr / static_cast<double>(n - freeCount));
    // Sums of squares of values near a double's limit overflow: no number to show.
    bool finite = std::isfinite(res.R2) && std::isfinite(res.ResidualSd);
    for (const FittedParameter& p : res.Parameters) finite = finite && std::isfinite(p.Value) && std::isfinite(p.Error);
    if (!finite)
        return Failed(FitErrorKind::OutOfRange, "die Messwerte sind zu groß für eine Anpassung");
    res.Points = static_cast<int>(n);
    res.From = *xlo;
    res.To = *xhi;
    res.Iterations = s.iterations;
    return res;
}

// The limits may come in either order and both belong to the range. The points keep their order,
// one with NaN as x is left out, and no match gives empty vectors.
PointRange PointsBetween(const std::vector<double>& x, const std::vector<double>& y, double from, double to) {
    if (from > to) std::swap(from, to);
    PointRange r;
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i)
        if (x[i] >= from && x[i] <= to) {
            r.X.push_back(x[i]);
            r.Y.push_back(y[i]);
        }
    return r;
}

} // namespace kelvara
