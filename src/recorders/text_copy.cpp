#include "recorders/text_copy.h"

#include <cstdio>

namespace kelvara {

std::string FormatF(double value) {
    char buf[400]; // room for the largest double in fixed point
    const int n = std::snprintf(buf, sizeof buf, "%.2f", value);
    if (n < 0) return {};
    return std::string(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

std::vector<std::string> KeptLines(int count, const std::function<std::string(int)>& line) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) lines.push_back(line(i));
    return lines;
}

std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

} // namespace kelvara
