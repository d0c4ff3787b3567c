/*
 * Enters the user's locale to read its decimal separator, then puts LC_NUMERIC alone back to "C".
 */
#include "cli/user_number_format.h"

#include <clocale>

namespace kelvara::cli {

NumberFormat UserNumberFormat() {
    std::setlocale(LC_ALL, "");
    const NumberFormat user = CLocaleNumberFormat();
    std::setlocale(LC_NUMERIC, "C");
    return user;
}

} // namespace kelvara::cli
