#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kelvara {

// A measured value as the recorders show and copy it: fixed point, two decimals, the
// decimal separator of the C locale in force (the user's, once setlocale(LC_ALL, "")
// has run), no thousands separators.
std::string FormatF(double value);

// The text copy of a recorder: line(i) for each of the count kept samples or points.
std::vector<std::string> KeptLines(int count, const std::function<std::string(int index)>& line);

// The clipboard text of a copy: every line, the last included, ends with CR LF.
std::string CrLfText(const std::vector<std::string>& lines);

} // namespace kelvara
