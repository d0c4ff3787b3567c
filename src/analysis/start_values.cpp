#include "analysis/start_values.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <numbers>

#include "analysis/least_squares.h"

namespace kelvara {

namespace {

struct Sorted {
    std::vector<double> x, y;
};

Sorted ByX(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<size_t> order(x.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
    Sorted s;
    for (size_t i : order) {
        s.x.push_back(x[i]);
        s.y.push_back(y[i]);
    }
    return s;
}

// Least squares by the normal equations: plenty for a start, and a fraction of the
// work of the solver's decomposition, which matters for the sine's scan.
struct Share {
    bool Ok = false;
    std::vector<double> Coefficients;
    double Ssr = 0;
};

Share QuickLeastSquares(const std::vector<std::vector<double>>& columns, const std::vector<double>& y) {
    Share s;
    const size_t p = columns.size(), n = y.size();
    if (p == 0 || n < p) return s;
    std::vector<std::vector<double>> a(p, std::vector<double>(p + 1, 0.0));
    for (size_t i = 0; i < n; ++i)
        for (size_t r = 0; r < p; ++r) {
            const double cr = columns[r][i];
            for (size_t c = r; c < p; ++c) a[r][c] += cr * columns[c][i];
            a[r][p] += cr * y[i];
        }
    for (size_t r = 0; r < p; ++r)
        for (size_t c = 0; c < r; ++c) a[r][c] = a[c][r];
    for (size_t c = 0; c < p; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < p; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        std::swap(a[c], a[pivot]);
        if (!(std::fabs(a[c][c]) > 0)) return s;
        for (size_t r = c + 1; r < p; ++r) {
            const double f = a[r][c] / a[c][c];
            for (size_t k = c; k <= p; ++k) a[r][k] -= f * a[c][k];
        }
    }
    s.Coefficients.assign(p, 0.0);
    for (size_t r = p; r-- > 0;) {
        double v = a[r][p];
        for (size_t k = r + 1; k < p; ++k) v -= a[r][k] * s.Coefficients[k];
        s.Coefficients[r] = v / a[r][r];
    }
    for (size_t i = 0; i < n; ++i) {
        double f = y[i];
        for (size_t j = 0; j < p; ++j) f -= s.Coefficients[j] * columns[j][i];
        s.Ssr += f * f;
    }
    s.Ok = std::isfinite(s.Ssr);
    for (double c : s.Coefficients) s.Ok = s.Ok && std::isfinite(c);
    return s;
}

// Least squares of y over the given columns after the fixed ones' share is taken away:
// column j with fixed[j] contributes values[j]·column. Returns values with the free
// ones filled in, or unchanged where the columns do not determine them.
std::vector<double> LinearShare(const std::vector<std::vector<double>>& columns, const std::vector<double>& y,
                                const std::vector<bool>& fixed, std::vector<double> values) {
    const FreeShare free = WithoutFixedColumns(columns, y, fixed, values);
    if (free.Columns.empty()) return values;
    const Share s = QuickLeastSquares(free.Columns, free.Rest);
    if (!s.Ok) return values;
    for (size_t j = 0; j < free.Index.size(); ++j) values[free.Index[j]] = s.Coefficients[j];
    return values;
}

// The rate k of y' = −k·(y − y∞), from y = y0 + k·y∞·(x − x0) − k·∫(y)dx: linear in its
// unknowns, and the integral smooths the noise a difference quotient would amplify.
double RateEstimate(const Sorted& s) {
    const size_t n = s.x.size();
    std::vector<double> one(n, 1.0), dx(n), integral(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        dx[i] = s.x[i] - s.x[0];
        if (i > 0) integral[i] = integral[i - 1] + (s.x[i] - s.x[i - 1]) * (s.y[i] + s.y[i - 1]) / 2;
    }
    std::vector<double> minusIntegral(n);
    for (size_t i = 0; i < n; ++i) minusIntegral[i] = -integral[i];
    const Share ls = QuickLeastSquares({one, dx, minusIntegral}, s.y);
    const double span = s.x.back() - s.x.front();
    if (!ls.Ok || !std::isfinite(ls.Coefficients[2]) || !(std::fabs(ls.Coefficients[2]) * span > 1e-6))
        return 1 / span;
    return ls.Coefficients[2];
}

std::vector<double> Exponential(FitModelKind kind, const Sorted& s, const std::vector<bool>& fixed,
                                std::vector<double> v) {
    double k = fixed[1] ? 1 / v[1] : RateEstimate(s);
    std::vector<double> shape(s.x.size()), one(s.x.size(), 1.0);
    for (size_t i = 0; i < s.x.size(); ++i)
        shape[i] = kind == FitModelKind::Abfall ? std::exp(std::clamp(-k * s.x[i], -700.0, 700.0))
                                                : -std::expm1(std::clamp(-k * s.x[i], -700.0, 700.0));
    // τ joins the linear share only as its placeholder column would: leave it out.
    std::vector<double> av{v[0], v[2]};
    av = LinearShare({shape, one}, s.y, {fixed[0], fixed[2]}, av);
    v[0] = av[0];
    v[2] = av[1];
    if (!fixed[1]) v[1] = 1 / k;
    return v;
}

// Sum of squares of y ≈ a·sin(ωx) + b·cos(ωx) + C at frequency f, with a, b, C set.
double SineShare(const Sorted& s, double f, bool cFixed, double cValue, double& a, double& b, double& c) {
    const size_t n = s.x.size();
    std::vector<double> sn(n), cs(n), one(n, 1.0), rest = s.y;
    for (size_t i = 0; i < n; ++i) {
        const double w = 2 * std::numbers::pi * f * s.x[i];
        sn[i] = std::sin(w);
        cs[i] = std::cos(w);
        if (cFixed) rest[i] -= cValue;
    }
    const Share ls = cFixed ? QuickLeastSquares({sn, cs}, rest) : QuickLeastSquares({sn, cs, one}, rest);
    if (!ls.Ok) return INFINITY;
    a = ls.Coefficients[0];
    b = ls.Coefficients[1];
    c = cFixed ? cValue : ls.Coefficients[2];
    return ls.Ssr;
}

// Half-periods from the crossings of the middle line, with a hysteresis that noise
// does not jump; then the best of a scan of frequencies around that count.
std::vector<double> Sine(const Sorted& s, const std::vector<bool>& fixed, std::vector<double> v) {
    const size_t n = s.x.size();
    const auto [lo, hi] = std::minmax_element(s.y.begin(), s.y.end());
    const double mean = std::accumulate(s.y.begin(), s.y.end(), 0.0) / static_cast<double>(n);
    const double middle = fixed[3] ? v[3] : mean;
    const double band = 0.3 * (*hi - *lo) / 2;
    const double span = s.x.back() - s.x.front();
    int state = 0, crossings = 0;
    double first = 0, last = 0;
    for (size_t i = 0; i < n; ++i) {
        const int now = s.y[i] > middle + band ? 1 : s.y[i] < middle - band ? -1 : 0;
        if (now == 0 || now == state) continue;
        if (state != 0) {
            if (crossings == 0) first = s.x[i];
            last = s.x[i];
            ++crossings;
        }
        state = now;
    }
    std::vector<double> candidates;
    if (crossings >= 3 && last > first) {
        const double f0 = (crossings - 1) / (2 * (last - first));
        for (int i = -15; i <= 15; ++i) candidates.push_back(f0 * (1 + i / 50.0));
    } else {
        // Less than about a period: scan from a quarter to two periods over the span.
        for (int i = 1; i <= 32; ++i) candidates.push_back(i / (16.0 * span));
    }
    if (fixed[1]) candidates = {v[1]};
    double best = INFINITY, bf = candidates.front(), ba = 0, bb = 0, bc = middle;
    for (double f : candidates) {
        double a = 0, b = 0, c = 0;
        const double ssr = SineShare(s, f, fixed[3], v[3], a, b, c);
        if (ssr < best) best = ssr, bf = f, ba = a, bb = b, bc = c;
    }
    if (!fixed[0]) v[0] = std::hypot(ba, bb);
    if (!fixed[1]) v[1] = bf;
    if (!fixed[2]) v[2] = std::atan2(bb, ba);
    if (!fixed[3]) v[3] = bc;
    return v;
}

} // namespace

std::vector<double> StartValues(FitModelKind kind, const std::vector<double>& x, const std::vector<double>& y,
                                const std::vector<bool>& fixed, const std::vector<double>& values) {
    const Sorted s = ByX(x, y);
    switch (kind) {
    case FitModelKind::Abfall:
    case FitModelKind::Aufladung: return Exponential(kind, s, fixed, values);
    case FitModelKind::Sinus: return Sine(s, fixed, values);
    default: return values;
    }
}

} // namespace kelvara
