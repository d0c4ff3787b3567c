// The command line's numeric options with arbitrary text and ranges: an accepted value is
// finite, within its range, and the whole text was a number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/option_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvara::cli;
    if (size < 2) return 0;
    const int lo = static_cast<int8_t>(data[0]);
    const int hi = lo + data[1] * 1000;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    int whole = 12345;
    if (ParseInt(text, lo, hi, whole)) {
        if (whole < lo || whole > hi || text.empty()) std::abort();
        if (text.find_first_not_of("-0123456789") != std::string::npos) std::abort();
    } else if (whole != 12345) {
        std::abort(); // a refused value leaves the option as it was
    }
    double number = -7.5;
    if (ParseNumber(text, lo, hi, number)) {
        if (!std::isfinite(number) || number < lo || number > hi) std::abort();
    } else if (number != -7.5) {
        std::abort();
    }
    return 0;
}
