/*
 * Writes fixed-point numbers without regard to the C library's locale, and reads that locale's
 * decimal separator on request.
 */
#include "common/number_format.h"

#include <charconv>
#include <clocale>
#include <cstring>

namespace kelvara {

std::string FormatFixed(double value, int decimals, NumberFormat format) {
    char buf[400]; // room for the largest double in fixed point
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // The largest double takes 309 digits before the point, so with a sign 89 decimals still fit;
    // a number that does not fit gives an empty string.
    if (r.ec != std::errc()) return {};
    std::string text(buf, r.ptr);
    for (char& c : text)
        if (c == '.') c = format.decimalSeparator;
    return text;
}

NumberFormat CLocaleNumberFormat() {
    const std::lconv* conv = std::localeconv();
    if (!conv || !conv->decimal_point || std::strlen(conv->decimal_point) != 1) return PlainNumbers;
    return NumberFormat{conv->decimal_point[0]};
}

} // namespace kelvara
