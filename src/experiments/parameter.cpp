/*
 * Turns a parameter's value into the German text a user reads, turns text back into a value, and
 * words the refusal when that fails. For a choice the value is the index of its word; for a number
 * it is held in the bare unit, and an SI prefix exists only in the text. FormatValue and
 * ParseValue are the two directions, resting on Plain and LeadingNumber for the digits. RangeText
 * and RefusalOf build their messages on top of them, and no state is kept between calls.
 */
#include "experiments/parameter.h"

#include <cmath>
#include <cstdlib>

#include "common/ascii_words.h"
#include "common/number_format.h"

namespace kelvara::experiments {

namespace {

constexpr NumberFormat kComma{','};

struct Prefix {
    char letter;
    double factor;
};
// The micro sign is the byte 0xB5 in Windows-1252; "u" stands in for it on any keyboard.
constexpr Prefix kPrefixes[] = {{'p', 1e-12}, {'n', 1e-9}, {'u', 1e-6}, {'\xB5', 1e-6},
                                {'m', 1e-3},  {'k', 1e3},  {'M', 1e6},  {'G', 1e9}};
// FormatValue keeps the last entry that fits, so the factors must stay in ascending order. The
// blank stands for no prefix.
constexpr Prefix kShownPrefixes[] = {{'p', 1e-12}, {'n', 1e-9}, {'\xB5', 1e-6}, {'m', 1e-3},
                                     {' ', 1},     {'k', 1e3},  {'M', 1e6},     {'G', 1e9}};


// Up to six significant digits, no trailing zeros, the decimal comma.
std::string Plain(double v) {
    const double magnitude = std::fabs(v);
    int decimals = 6;
    // Digits before the comma use up the six: 1234.5 has a floored logarithm of 3, which leaves 2
    // decimals, "1234,50", trimmed to "1234,5". From a million up the count would turn negative,
    // hence the floor of 0.
    if (magnitude >= 1) decimals = std::max(0, 6 - 1 - static_cast<int>(std::floor(std::log10(magnitude))));
    std::string text = FormatFixed(v, decimals, kComma);
    // Only zeros behind a comma may go; without this test "100000" would shrink to "1".
    if (text.find(',') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == ',') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// A plain decimal number with a point or a comma and an optional sign; the rest after it.
std::optional<double> LeadingNumber(std::string_view text, std::string_view& rest) {
    size_t i = 0;
    std::string digits;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
    bool any = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            // A second point or comma ends the number: "1.234,5" gives 1.234 and leaves ",5",
            // which ParseValue then refuses.
            any = true;
        } else if ((c == '.' || c == ',') && !point) {
            digits += '.';
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or comma is no number. The limit of 40 counts the sign and the point too.
    if (!any || digits.size() > 40) return std::nullopt;
    rest = text.substr(i);
    // strtod follows the C library's locale; only a point reaches it, and with the
    // German locale in force it would stop there, so the number is put together here.
    double value = 0;
    double scale = 1;
    bool after = false;
    for (char c : digits) {
        if (c == '.') {
            after = true;
        } else if (c >= '0' && c <= '9') {
            if (after) {
                // "4,7" arrives here with value 4; scale drops to 0.1 and 7 * 0.1 is added.
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        }
    }
    return digits[0] == '-' ? -value : value;
}

} // namespace

std::string FormatValue(const Parameter& p, double value) {
    if (!p.choices.empty()) {
        const auto index = static_cast<size_t>(value);
        return index < p.choices.size() ? p.choices[index] : "?";
    }
    const std::string unit = p.unit ? p.unit : "";
    // Zero fits no prefix and would be shown with the smallest one, so it takes the plain path
    // below.
    if (p.prefixed && value != 0) {
        const Prefix* chosen = &kShownPrefixes[0];
        // 4700 passes every factor up to 1e3 and becomes "4,7 k" plus the unit. The slack lets a
        // value a rounding error below 1e3 still show as "1 k" rather than "1000".
        for (const auto& prefix : kShownPrefixes)
            if (std::fabs(value) >= prefix.factor * (1 - 1e-9)) chosen = &prefix;
        std::string text = Plain(value / chosen->factor) + " ";
        if (chosen->letter != ' ') text += chosen->letter;
        return text + unit;
    }
    if (unit.empty()) return Plain(value);
    return Plain(value) + " " + unit;
}

std::string JoinedList(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) text += i + 1 == words.size() ? " und " : ", ";
        text += words[i];
    }
    return text;
}

std::string RangeText(const Parameter& p) {
    if (!p.choices.empty()) return JoinedList({p.choices.begin(), p.choices.end()});
    const std::string range = FormatValue(p, p.min) + " bis " + FormatValue(p, p.max);
    return p.integer ? "ganze Zahlen von " + range : range;
}

std::optional<double> ParseValue(const Parameter& p, std::string_view text) {
    text = TrimBlanks(text);
    if (!p.choices.empty()) {
        for (size_t i = 0; i < p.choices.size(); ++i)
            if (SameAsciiWord(text, p.choices[i])) return static_cast<double>(i);
        return std::nullopt;
    }
    std::string_view rest;
    const auto number = LeadingNumber(text, rest);
    if (!number) return std::nullopt;
    rest = TrimBlanks(rest);
    const std::string_view unit = p.unit ? p.unit : "";
    double value = *number;
    // The whole unit is compared before any prefix, so with the unit "m" the text "5 m" means 5,
    // while "5 mm" splits into prefix and unit and gives 0.005.
    if (!rest.empty() && !unit.empty() && rest != unit) {
        const Prefix* found = nullptr;
        for (const auto& prefix : kPrefixes)
            if (rest.front() == prefix.letter) found = &prefix;
        const std::string_view after = rest.substr(1);
        if (!found || !(after.empty() || after == unit)) return std::nullopt;
        value *= found->factor;
    } else if (!rest.empty() && rest != unit) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string RefusalOf(const Parameter& p, std::string_view text) {
    const auto value = ParseValue(p, text);
    const std::string head = std::string(p.key) + "=" + std::string(TrimBlanks(text)) + ": ";
    if (!value) {
        if (!p.choices.empty()) return head + "erlaubt sind " + RangeText(p);
        return head + "keine Zahl; erlaubt sind " + RangeText(p);
    }
    // A little slack, so that a bound written out is not refused over the last bit of a double.
    const bool whole = !p.integer || std::fabs(*value - std::round(*value)) < 1e-9;
    // The slack scales with the bound, so a bound of 0 gets none. A choice's index is checked here
    // as well, so its min and max must span the indices.
    if (*value < p.min - 1e-9 * std::fabs(p.min) || *value > p.max + 1e-9 * std::fabs(p.max) || !whole)
        return head + "erlaubt sind " + RangeText(p);
    return {};
}

} // namespace kelvara::experiments
