#pragma once
#include <vector>

#include "analysis/fit_models.h"

namespace kelvara {

// The two solvers behind Fit, on points already checked (finite, enough of them).

// y ≈ Σ c_j·column_j. The variances are those of the coefficients, scaled by the
// residual variance SSR/(n − columns).
struct LinearSolution {
    bool Singular = false;
    std::vector<double> Coefficients, Variances;
    double Ssr = 0;
};
LinearSolution LinearLeastSquares(const std::vector<std::vector<double>>& columns, const std::vector<double>& y);

// The columns left free and what of y they must explain once the fixed columns' share
// (values[j]·column j where fixed[j]) is taken away; Index[k] is the parameter of Columns[k].
struct FreeShare {
    std::vector<std::vector<double>> Columns;
    std::vector<size_t> Index;
    std::vector<double> Rest;
};
FreeShare WithoutFixedColumns(const std::vector<std::vector<double>>& columns, const std::vector<double>& y,
                              const std::vector<bool>& fixed, const std::vector<double>& values);

// A nonlinear model from a start, the fixed parameters held at their start value.
// Values and variances in the model's parameter order (0 variance where fixed).
struct NonlinearSolution {
    enum class Outcome { Converged, Singular, NoConvergence } State = Outcome::NoConvergence;
    std::vector<double> Values, Variances;
    double Ssr = 0;
    int Iterations = 0;
};
NonlinearSolution NonlinearLeastSquares(FitModelKind kind, const std::vector<double>& x, const std::vector<double>& y,
                                        const std::vector<double>& start, const std::vector<bool>& fixed);

} // namespace kelvara
