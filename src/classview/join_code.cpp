/*
 * Draws six independent digits, leading zeros included, and compares a given code by gathering the
 * differences of all positions.
 */
#include "classview/join_code.h"

#include <random>

namespace kelvara {

std::string NewJoinCode() {
    std::random_device source; // the system's entropy, not a seeded sequence
    std::uniform_int_distribution<int> digit(0, 9);
    std::string code(6, '0');
    for (char& c : code) c = static_cast<char>('0' + digit(source));
    return code;
}

bool JoinCodeMatches(std::string_view given, std::string_view code) {
    // A different length alone leaves diff non-zero, whatever the loop finds.
    unsigned diff = given.size() == code.size() ? 0u : 1u;
    for (size_t i = 0; i < code.size(); ++i) {
        const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        diff |= g ^ static_cast<unsigned char>(code[i]);
    }
    // Two empty strings leave diff at 0, so an empty code is turned down explicitly.
    return diff == 0 && !code.empty();
}

} // namespace kelvara
