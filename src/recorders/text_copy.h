#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/number_format.h"

namespace kelvara {

// A measured value as the recorders show and copy it: fixed point, two decimals, the
// given decimal separator (the user's, for what the user reads), no thousands separators.
std::string FormatF(double value, NumberFormat format);

// The text copy of a recorder: line(i) for each of the count kept samples or points.
std::vector<std::string> KeptLines(int count, const std::function<std::string(int index)>& line);

// The clipboard text of a copy: every line, the last included, ends with CR LF.
std::string CrLfText(const std::vector<std::string>& lines);

} // namespace kelvara
