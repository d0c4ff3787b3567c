/*
 * Builds a recorder's copied text: values as strings, one line per sample, then the lines joined.
 */
#include "recorders/text_copy.h"

namespace kelvara {

std::string FormatF(double value, NumberFormat format) { return FormatFixed(value, 2, format); }

std::vector<std::string> KeptLines(int count, const std::function<std::string(int)>& line) {
    std::vector<std::string> lines;
    // A negative count is taken as 0; cast to size_t it would make reserve throw.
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
