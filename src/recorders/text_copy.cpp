#include "recorders/text_copy.h"

namespace kelvara {

std::string FormatF(double value, NumberFormat format) { return FormatFixed(value, 2, format); }

std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

} // namespace kelvara
