#pragma once
#include <vector>

#include "analysis/fit_models.h"

namespace kelvara {

// Where the iteration of a nonlinear model starts, estimated from the points (finite,
// at least as many as the model has parameters, x not all equal), in the model's
// parameter order. A fixed parameter (fixed[j]) keeps values[j], and the others are
// estimated around it.
std::vector<double> StartValues(FitModelKind kind, const std::vector<double>& x, const std::vector<double>& y,
                                const std::vector<bool>& fixed, const std::vector<double>& values);

} // namespace kelvara
