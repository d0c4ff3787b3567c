/*
 * Appends single JSON values to a text; the commas, names and braces between them are up to the
 * caller.
 */
#include "classview/view_message.h"

#include <charconv>
#include <cmath>

namespace kelvara {

void AppendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : utf8) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are copied unchanged and not taken for values
        // below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c == '<') {
            out += "\\u003c"; // never "</script>" or a comment inside a page
        } else {
            out += ch;
        }
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(value)) value = 0;
    char buffer[32];
    // to_chars ignores the locale, so the decimal sign is always a point; 51.0 is written as 51.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc{} ? end : buffer);
}

void AppendJsonNumber(std::string& out, long long value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc{} ? end : buffer);
}

} // namespace kelvara
