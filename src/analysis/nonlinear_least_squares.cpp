#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "analysis/least_squares.h"

namespace kelvara {

namespace {

// The exponentials are solved for the rate k = 1/τ: the sum of squares is far rounder
// in k, and a curve that hardly bends (k near 0) stays within reach. τ's variance
// follows from k's, as the linearised covariance does under any change of variable.
bool SolvesForRate(FitModelKind kind, size_t parameter) {
    return (kind == FitModelKind::Abfall || kind == FitModelKind::Aufladung) && parameter == 1;
}

// e^t for the trial steps far off the data: finite, so the trust region can reject them.
double Exp(double t) { return std::exp(std::clamp(t, -700.0, 700.0)); }

struct Problem {
    FitModelKind kind;
    const std::vector<double>& x;
    const std::vector<double>& y;
    std::vector<double> all;      // every parameter, solver's variables (k for τ)
    std::vector<size_t> free;     // indices into all of the solver's variables

    void Take(const gsl_vector* v) {
        for (size_t j = 0; j < free.size(); ++j) all[free[j]] = gsl_vector_get(v, j);
    }
    // The model's value and its derivative by each parameter at x.
    double Value(double xi, double* d) const {
        const std::vector<double>& p = all;
        switch (kind) {
        case FitModelKind::Abfall: {
            const double e = Exp(-p[1] * xi);
            d[0] = e, d[1] = -p[0] * xi * e, d[2] = 1;
            return p[0] * e + p[2];
        }
        case FitModelKind::Aufladung: {
            const double t = std::clamp(-p[1] * xi, -700.0, 700.0);
            const double e = std::exp(t);
            d[0] = -std::expm1(t), d[1] = p[0] * xi * e, d[2] = 1;
            return p[0] * d[0] + p[2];
        }
        case FitModelKind::Sinus: {
            const double w = 2 * std::numbers::pi * xi;
            const double s = std::sin(w * p[1] + p[2]), c = std::cos(w * p[1] + p[2]);
            d[0] = s, d[1] = p[0] * c * w, d[2] = p[0] * c, d[3] = 1;
            return p[0] * s + p[3];
        }
        default: return 0;
        }
    }
};

int Residuals(const gsl_vector* v, void* data, gsl_vector* f) {
    auto* pr = static_cast<Problem*>(data);
    pr->Take(v);
    double d[4];
    for (size_t i = 0; i < pr->x.size(); ++i) gsl_vector_set(f, i, pr->Value(pr->x[i], d) - pr->y[i]);
    return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* v, void* data, gsl_matrix* J) {
    auto* pr = static_cast<Problem*>(data);
    pr->Take(v);
    double d[4];
    for (size_t i = 0; i < pr->x.size(); ++i) {
        pr->Value(pr->x[i], d);
        for (size_t j = 0; j < pr->free.size(); ++j) gsl_matrix_set(J, i, j, d[pr->free[j]]);
    }
    return GSL_SUCCESS;
}

struct FreeWorkspace {
    void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};
struct FreeMatrix {
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct FreeVector {
    void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};

constexpr size_t kMaxIterations = 500;
// Relative step and gradient at which the parameters stand to well beyond the digits shown.
constexpr double kXtol = 1e-12, kGtol = 1e-13;
// The gradient's test of a start that no step improves: about the precision the sum of
// squares itself has.
constexpr double kStartGtol = 1e-10;
// Below this reciprocal condition of J the parameters are not told apart by the data.
constexpr double kSingularRcond = 1e-12;

// The gradient test of GSL's driver, max |g_i|·max(|x_i|, 1) ≤ gtol·max(½‖f‖², 1), made
// here because the driver's own test would also pass on the zero step of a start no
// step improves.
bool GradientVanishes(gsl_multifit_nlinear_workspace* w, double ssr) {
    const gsl_matrix* J = gsl_multifit_nlinear_jac(w);
    const gsl_vector* f = gsl_multifit_nlinear_residual(w);
    const gsl_vector* x = gsl_multifit_nlinear_position(w);
    std::unique_ptr<gsl_vector, FreeVector> g(gsl_vector_alloc(J->size2));
    gsl_blas_dgemv(CblasTrans, 1.0, J, f, 0.0, g.get());
    double norm = 0;
    for (size_t j = 0; j < J->size2; ++j)
        norm = std::max(norm, std::fabs(gsl_vector_get(g.get(), j)) * std::max(std::fabs(gsl_vector_get(x, j)), 1.0));
    return norm <= kStartGtol * std::max(ssr / 2, 1.0);
}

} // namespace

NonlinearSolution NonlinearLeastSquares(FitModelKind kind, const std::vector<double>& x, const std::vector<double>& y,
                                        const std::vector<double>& start, const std::vector<bool>& fixed) {
    gsl_set_error_handler_off();
    NonlinearSolution s;
    Problem pr{kind, x, y, start, {}};
    for (size_t j = 0; j < start.size(); ++j) {
        if (SolvesForRate(kind, j)) pr.all[j] = 1 / start[j];
        if (!fixed[j]) pr.free.push_back(j);
    }
    const size_t n = x.size(), p = pr.free.size();

    gsl_multifit_nlinear_parameters params = gsl_multifit_nlinear_default_parameters();
    params.trs = gsl_multifit_nlinear_trs_lmaccel;
    params.scale = gsl_multifit_nlinear_scale_more;
    // Normal equations of a few parameters: far cheaper per step than QR of thousands of
    // rows; the covariance is still taken from J itself.
    params.solver = gsl_multifit_nlinear_solver_cholesky;
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = Residuals;
    fdf.df = Jacobian;
    fdf.fvv = nullptr; // the second directional derivative by finite differences
    fdf.n = n;
    fdf.p = p;
    fdf.params = &pr;

    std::unique_ptr<gsl_multifit_nlinear_workspace, FreeWorkspace> w(
        gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &params, n, p));
    std::unique_ptr<gsl_vector, FreeVector> q(gsl_vector_alloc(p));
    for (size_t j = 0; j < p; ++j) gsl_vector_set(q.get(), j, pr.all[pr.free[j]]);
    if (!w || gsl_multifit_nlinear_init(q.get(), &fdf, w.get()) != GSL_SUCCESS) return s;

    int info = 0;
    const int status = gsl_multifit_nlinear_driver(kMaxIterations, kXtol, kGtol, 0.0, nullptr, nullptr, &info, w.get());
    s.Iterations = static_cast<int>(gsl_multifit_nlinear_niter(w.get()));
    const gsl_vector* best = gsl_multifit_nlinear_position(w.get());
    pr.Take(best);
    const gsl_vector* f = gsl_multifit_nlinear_residual(w.get());
    gsl_blas_ddot(f, f, &s.Ssr);
    bool finite = std::isfinite(s.Ssr);
    for (double v : pr.all) finite = finite && std::isfinite(v);
    // "No progress" comes when the step already is below what double precision resolves.
    // A start already at the optimum leaves no step that lowers the sum (no progress on
    // the first iteration); then the gradient must vanish there.
    bool converged = status == GSL_SUCCESS || status == GSL_ENOPROG;
    if (status == GSL_EMAXITER && info == GSL_ENOPROG) converged = GradientVanishes(w.get(), s.Ssr);
    if (!finite || !converged) return s;

    double rcond = 0;
    gsl_multifit_nlinear_rcond(&rcond, w.get());
    const gsl_matrix* J = gsl_multifit_nlinear_jac(w.get());
    std::unique_ptr<gsl_matrix, FreeMatrix> covar(gsl_matrix_alloc(p, p));
    if (!(rcond > kSingularRcond) || gsl_multifit_nlinear_covar(J, 0.0, covar.get()) != GSL_SUCCESS) {
        s.State = NonlinearSolution::Outcome::Singular;
        return s;
    }
    const double variance = s.Ssr / static_cast<double>(n - p);
    s.Values = pr.all;
    s.Variances.assign(start.size(), 0.0);
    for (size_t j = 0; j < p; ++j) s.Variances[pr.free[j]] = gsl_matrix_get(covar.get(), j, j) * variance;
    for (size_t j = 0; j < start.size(); ++j)
        if (SolvesForRate(kind, j)) {
            const double k = s.Values[j];
            s.Values[j] = 1 / k;
            s.Variances[j] /= k * k * k * k; // dτ/dk = −1/k²
        }
    s.State = NonlinearSolution::Outcome::Converged;
    return s;
}

} // namespace kelvara
