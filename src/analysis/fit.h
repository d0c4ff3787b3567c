#pragma once
#include <string>
#include <vector>

#include "analysis/fit_models.h"
#include "common/number_format.h"
#include "common/result.h"

namespace kelvara {

struct FixedParameter {
    std::string Key; // as in the model's table: "C", "tau"
    double Value = 0;
};

struct FitRequest {
    FitModelKind Model = FitModelKind::Gerade;
    std::vector<double> X, Y;
    std::vector<FixedParameter> Fixed;
    // Where the iteration of a nonlinear model starts, in the model's parameter order;
    // empty: estimated from the data. Fixed parameters keep their fixed value.
    std::vector<double> Start;
};

struct FittedParameter {
    double Value = 0;
    double Error = 0; // the standard error; 0 for a fixed parameter
    bool Fixed = false;
};

struct FitResult {
    FitModelKind Model = FitModelKind::Gerade;
    std::vector<FittedParameter> Parameters; // in the model's order
    double R2 = 0;
    double ResidualSd = 0; // sqrt(sum of squared residuals / degrees of freedom)
    int Points = 0;
    double From = 0, To = 0; // the smallest and largest x used
    int Iterations = 0;      // of a nonlinear model; 0 for a linear one
};

// The code of a failed fit. Bad input is the caller's to mend (a value that is no
// number, an unknown or impossible fixed parameter); the other failures are the data's.
enum class FitErrorKind { BadInput = 1, TooFewPoints, Singular, NoConvergence, OutOfRange };

// Least squares of the model through the points. Each free parameter gets its standard
// error from the covariance scaled by the residual variance. R² is 1 − SSR/SST, with SST
// about the mean, or about zero for the line through the origin, which has no constant.
// There must be more points than free parameters, so that the residuals tell a spread.
// A failure has a German message and a FitErrorKind as its code.
Result<FitResult> Fit(const FitRequest& request);

// The points whose x lies between from and to (either order, ends included); their
// count is 0 when none does.
struct PointRange {
    std::vector<double> X, Y;
};
PointRange PointsBetween(const std::vector<double>& x, const std::vector<double>& y, double from, double to);

} // namespace kelvara
