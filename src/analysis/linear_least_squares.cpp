/*
 * Solves the linear least squares problem with GSL and prepares it when some coefficients are
 * fixed. WithoutFixedColumns yields Columns and Rest in the form LinearLeastSquares takes, and its
 * Index leads from each solved coefficient back to its parameter.
 */
#include <gsl/gsl_multifit.h>

#include <cmath>
#include <memory>

#include "analysis/least_squares.h"

namespace kelvara {

namespace {
// Below this reciprocal condition number (of the column-balanced matrix) the columns
// no longer tell their coefficients apart in double precision.
constexpr double kSingularRcond = 1e-13;

// The free function is part of the type, so the deleter holds no state, and the GSL objects are
// released on the early return as well.
template <class T, void (*Free)(T*)> struct GslFree {
    void operator()(T* p) const { Free(p); }
};
using Matrix = std::unique_ptr<gsl_matrix, GslFree<gsl_matrix, gsl_matrix_free>>;
using Vector = std::unique_ptr<gsl_vector, GslFree<gsl_vector, gsl_vector_free>>;
using Workspace = std::unique_ptr<gsl_multifit_linear_workspace,
                                  GslFree<gsl_multifit_linear_workspace, gsl_multifit_linear_free>>;
} // namespace

LinearSolution LinearLeastSquares(const std::vector<std::vector<double>>& columns, const std::vector<double>& y) {
    LinearSolution s;
    const size_t n = y.size(), p = columns.size();
    // Without columns, or with fewer points than columns, there is no unique solution; this is
    // settled before anything is allocated.
    if (p == 0 || n < p) {
        s.Singular = true;
        return s;
    }
    Matrix X(gsl_matrix_alloc(n, p)), cov(gsl_matrix_alloc(p, p));
    Vector Y(gsl_vector_alloc(n)), c(gsl_vector_alloc(p));
    Workspace work(gsl_multifit_linear_alloc(n, p));
    for (size_t i = 0; i < n; ++i) {
        gsl_vector_set(Y.get(), i, y[i]);
        for (size_t j = 0; j < p; ++j) gsl_matrix_set(X.get(), i, j, columns[j][i]);
    }
    double chisq = 0;
    // The condition number is read from the workspace the solver has just filled, so the solve
    // must come first. The negated comparison also counts NaN as singular.
    if (gsl_multifit_linear(X.get(), Y.get(), c.get(), cov.get(), &chisq, work.get()) != GSL_SUCCESS ||
        !(gsl_multifit_linear_rcond(work.get()) > kSingularRcond)) {
        s.Singular = true;
        return s;
    }
    s.Ssr = chisq;
    for (size_t j = 0; j < p; ++j) {
        s.Coefficients.push_back(gsl_vector_get(c.get(), j));
        // GSL has already scaled the covariance by chisq/(n − p), so its diagonal is taken as it
        // is.
        s.Variances.push_back(gsl_matrix_get(cov.get(), j, j));
    }
    return s;
}

FreeShare WithoutFixedColumns(const std::vector<std::vector<double>>& columns, const std::vector<double>& y,
                              const std::vector<bool>& fixed, const std::vector<double>& values) {
    FreeShare share{{}, {}, y};
    for (size_t j = 0; j < columns.size(); ++j) {
        if (fixed[j]) {
            // For y = m·x + b with b fixed at 2, a y of 5 leaves 3 for m·x, and Index is {0}.
            for (size_t i = 0; i < share.Rest.size(); ++i) share.Rest[i] -= values[j] * columns[j][i];
        } else {
            share.Columns.push_back(columns[j]);
            share.Index.push_back(j);
        }
    }
    return share;
}

} // namespace kelvara
