#pragma once
#include <string>

namespace kelvara {

// How a number with decimals is written. What the user reads or pastes elsewhere (the
// text copy, the X-Y voltage panels, the program's clock) takes the decimal separator of
// the user's locale, which only the host knows and passes in; chart axes and files take
// PlainNumbers whatever the locale. Nothing here follows the C library's global locale.
struct NumberFormat {
    char decimalSeparator = '.';
};

inline constexpr NumberFormat PlainNumbers{'.'};

// Fixed point with the given number of decimals, rounded as "%.*f" rounds in the C
// locale, without thousands separators.
std::string FormatFixed(double value, int decimals, NumberFormat format);

// The separator of the C library's LC_NUMERIC in force ('.' when it is not one byte):
// how a terminal program learns the user's right after setlocale(LC_ALL, "").
NumberFormat CLocaleNumberFormat();

} // namespace kelvara
