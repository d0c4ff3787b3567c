#pragma once
#include <optional>
#include <string>

#include "analysis/fit_overlay.h"

namespace kelvara {

// A fit as the value of a `# Anpassung:` line of a measurement file, every number in
// full precision with the file's decimal separator:
//   aufladung; Kanal A; von 0 bis 9,98; A = 4,98123 ± 0,0123; tau = 1,00234 ± 0,00412;
//   C = 0 (fest); R² = 0,99981; Punkte = 500
std::string FitFileLine(const ChartFit& fit, char decimalSeparator);

// The fit of such a value (either decimal mark), or nothing when it is not one; its
// colour is left for the chart to choose.
std::optional<ChartFit> ReadFitFileLine(const std::string& value);

} // namespace kelvara
