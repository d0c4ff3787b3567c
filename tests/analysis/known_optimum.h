#pragma once
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/fit_models.h"

// Points whose least-squares fit is known exactly: the model's values at chosen
// parameters plus residuals that are orthogonal to every column of the model's Jacobian
// there. Those parameters then make the gradient of the sum of squares vanish, and the
// covariance follows from the Jacobian alone, so the expected errors come out of this
// file's own small algebra, not out of the code under test.
struct KnownOptimum {
    std::vector<double> X, Y;
    std::vector<double> Errors; // the standard errors the fit must give
};

// d model / d parameter at x, by the parameters the user sees (τ, not its rate).
inline std::vector<double> Gradient(kelvara::FitModelKind kind, const std::vector<double>& p, double x) {
    using K = kelvara::FitModelKind;
    switch (kind) {
    case K::Gerade: return {x, 1};
    case K::Ursprung: return {x};
    case K::Parabel: return {x * x, x, 1};
    case K::Abfall: {
        const double e = std::exp(-x / p[1]);
        return {e, p[0] * e * x / (p[1] * p[1]), 1};
    }
    case K::Aufladung: {
        const double e = std::exp(-x / p[1]);
        return {1 - e, -p[0] * e * x / (p[1] * p[1]), 1};
    }
    case K::Sinus: {
        const double w = 2 * std::numbers::pi * x, arg = w * p[1] + p[2];
        return {std::sin(arg), p[0] * std::cos(arg) * w, p[0] * std::cos(arg), 1};
    }
    }
    return {};
}

// Gauss-Jordan inverse of a small symmetric positive definite matrix.
inline std::vector<std::vector<double>> Inverse(std::vector<std::vector<double>> a) {
    const size_t n = a.size();
    std::vector<std::vector<double>> inv(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i) inv[i][i] = 1;
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        std::swap(a[c], a[pivot]);
        std::swap(inv[c], inv[pivot]);
        const double d = a[c][c];
        for (size_t k = 0; k < n; ++k) a[c][k] /= d, inv[c][k] /= d;
        for (size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const double f = a[r][c];
            for (size_t k = 0; k < n; ++k) a[r][k] -= f * a[c][k], inv[r][k] -= f * inv[c][k];
        }
    }
    return inv;
}

// noise: the size of the residuals before they are made orthogonal.
inline KnownOptimum MakeKnownOptimum(kelvara::FitModelKind kind, const std::vector<double>& p,
                                     const std::vector<double>& x, double noise, unsigned seed) {
    const size_t n = x.size(), m = p.size();
    std::vector<std::vector<double>> J(m, std::vector<double>(n));
    for (size_t i = 0; i < n; ++i) {
        const std::vector<double> g = Gradient(kind, p, x[i]);
        for (size_t j = 0; j < m; ++j) J[j][i] = g[j];
    }
    // Orthonormal basis of the columns (modified Gram-Schmidt, twice for accuracy).
    std::vector<std::vector<double>> q = J;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t j = 0; j < m; ++j) {
            for (size_t k = 0; k < j; ++k) {
                double dot = 0;
                for (size_t i = 0; i < n; ++i) dot += q[j][i] * q[k][i];
                for (size_t i = 0; i < n; ++i) q[j][i] -= dot * q[k][i];
            }
            double norm = 0;
            for (double v : q[j]) norm += v * v;
            norm = std::sqrt(norm);
            for (double& v : q[j]) v /= norm;
        }
    std::mt19937 rng(seed);
    std::normal_distribution<double> gauss(0.0, noise);
    std::vector<double> r(n);
    for (double& v : r) v = gauss(rng);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = 0; k < m; ++k) {
            double dot = 0;
            for (size_t i = 0; i < n; ++i) dot += r[i] * q[k][i];
            for (size_t i = 0; i < n; ++i) r[i] -= dot * q[k][i];
        }
    KnownOptimum o;
    o.X = x;
    double ssr = 0;
    for (size_t i = 0; i < n; ++i) {
        o.Y.push_back(kelvara::Evaluate(kind, p, x[i]) + r[i]);
        ssr += r[i] * r[i];
    }
    std::vector<std::vector<double>> jtj(m, std::vector<double>(m, 0.0));
    for (size_t a = 0; a < m; ++a)
        for (size_t b = 0; b < m; ++b)
            for (size_t i = 0; i < n; ++i) jtj[a][b] += J[a][i] * J[b][i];
    const auto cov = Inverse(jtj);
    const double s2 = ssr / static_cast<double>(n - m);
    for (size_t j = 0; j < m; ++j) o.Errors.push_back(std::sqrt(s2 * cov[j][j]));
    return o;
}

inline std::vector<double> Grid(double from, double step, int count) {
    std::vector<double> x;
    for (int i = 0; i < count; ++i) x.push_back(from + step * i);
    return x;
}
