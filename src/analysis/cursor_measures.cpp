/*
 * Works out slopes and areas from curves held as parallel x and y vectors, and builds the unit
 * texts that go with them. When the vectors differ in length, the surplus of the longer one is
 * ignored. The functions keep no state and do not call each other.
 */
#include "analysis/cursor_measures.h"

#include <algorithm>
#include <cmath>

namespace kelvara {

Slope SlopeAt(const std::vector<double>& x, const std::vector<double>& y, size_t index, int k) {
    Slope s;
    const size_t n = std::min(x.size(), y.size());
    if (n == 0 || index >= n || k < 0) return s;
    // Comparing first keeps the unsigned subtraction from wrapping; near an end the window is just
    // shorter, so index 2 with k = 5 uses samples 0 to 7.
    const size_t lo = index > static_cast<size_t>(k) ? index - static_cast<size_t>(k) : 0;
    const size_t hi = std::min(n - 1, index + static_cast<size_t>(k));
    const double m = static_cast<double>(hi - lo + 1);
    double mx = 0, my = 0;
    for (size_t i = lo; i <= hi; ++i) mx += x[i], my += y[i];
    mx /= m, my /= m;
    double sxx = 0, sxy = 0;
    for (size_t i = lo; i <= hi; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    // Written as a negation, the test on sxx refuses NaN as well as equal x values.
    if (m < 2 || !(sxx > 0) || !std::isfinite(sxy)) return s;
    s.Value = sxy / sxx;
    // The line uses up two degrees of freedom, so two points leave nothing to estimate an error
    // from.
    if (m > 2) {
        double ssr = 0;
        for (size_t i = lo; i <= hi; ++i) {
            const double r = y[i] - my - s.Value * (x[i] - mx);
            ssr += r * r;
        }
        s.Error = std::sqrt(ssr / (m - 2) / sxx);
    }
    s.Points = static_cast<int>(m);
    s.Ok = std::isfinite(s.Value);
    return s;
}

double AreaBetween(const std::vector<double>& x, const std::vector<double>& y, double x1, double x2) {
    const double sign = x2 < x1 ? -1 : 1;
    const double a = std::min(x1, x2), b = std::max(x1, x2);
    const size_t n = std::min(x.size(), y.size());
    double area = 0;
    for (size_t i = 1; i < n; ++i) {
        const double l = std::max(x[i - 1], a), r = std::min(x[i], b);
        // This also skips steps where x stands still or runs backwards, so the division below
        // never meets a zero width.
        if (!(r > l)) continue;
        // The segment's part within [a, b], its ends on the straight line between samples.
        const double slope = (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        // For samples (0, 0) and (2, 4) and the range 1 to 2, the ends are 2 and 4 and the part
        // adds 3.
        const double yl = y[i - 1] + slope * (l - x[i - 1]), yr = y[i - 1] + slope * (r - x[i - 1]);
        area += (r - l) * (yl + yr) / 2;
    }
    return sign * area;
}

double AreaAlong(const std::vector<double>& x, const std::vector<double>& y, size_t i0, size_t i1) {
    const size_t n = std::min(x.size(), y.size());
    if (n == 0) return 0;
    const double sign = i1 < i0 ? -1 : 1;
    const size_t lo = std::min({i0, i1, n - 1}), hi = std::min(std::max(i0, i1), n - 1);
    double area = 0;
    // Steps to the left count negative, so on a closed loop the way back subtracts from the way
    // out.
    for (size_t i = lo + 1; i <= hi; ++i) area += (x[i] - x[i - 1]) * (y[i] + y[i - 1]) / 2;
    return sign * area;
}

std::string SlopeUnit(const std::string& xUnit, const std::string& yUnit) {
    if (xUnit.empty() || yUnit.empty()) return {};
    return yUnit + "/" + xUnit;
}

std::string AreaUnit(const std::string& xUnit, const std::string& yUnit) {
    if (xUnit.empty() || yUnit.empty()) return {};
    if (xUnit == yUnit) return yUnit + "²";
    return yUnit + "·" + xUnit;
}

} // namespace kelvara
