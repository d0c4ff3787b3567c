/*
 * Makes and reads the text that describes a serial line. One function puts a port digit into a
 * template; the other splits the text after the colon at its commas and gives settings only when
 * all four fields are valid.
 */
#include "hardware/serial_definition.h"

#include <charconv>
#include <string_view>

namespace kelvara {

std::string SerialDefinitionForPort(const std::string& templateText, int port) {
    // A port without a single digit must not fall back to the template's own port.
    if (templateText.size() < 4 || port < 0 || port > 9) return {};
    std::string definition = templateText;
    definition[3] = static_cast<char>('0' + port);
    return definition;
}

namespace {

// The whole text must be one number: from_chars takes no leading blank or sign, a value beyond 32
// bits fails, and the end check turns down a tail as in "9600x".
bool ParseNumber(std::string_view text, uint32_t& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<LineSettings> ParseSerialDefinition(const std::string& definition) {
    const auto colon = definition.find(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string_view rest(definition);
    rest.remove_prefix(colon + 1);

    std::string_view fields[4];
    for (int i = 0; i < 4; ++i) {
        const auto comma = rest.find(',');
        // The first three fields must end in a comma and the fourth must not, so both three and
        // five fields are refused.
        if ((comma == std::string_view::npos) != (i == 3)) return std::nullopt;
        fields[i] = rest.substr(0, comma);
        if (comma != std::string_view::npos) rest.remove_prefix(comma + 1);
    }

    LineSettings settings;
    uint32_t dataBits = 0, stopBits = 0;
    if (!ParseNumber(fields[0], settings.baudRate) || settings.baudRate == 0) return std::nullopt;
    if (fields[1].size() != 1) return std::nullopt;
    const char parity = static_cast<char>(fields[1][0] & ~0x20); // upper-case a letter
    if (std::string_view("NEOMS").find(parity) == std::string_view::npos) return std::nullopt;
    settings.parity = parity;
    if (!ParseNumber(fields[2], dataBits) || dataBits < 5 || dataBits > 8) return std::nullopt;
    if (!ParseNumber(fields[3], stopBits) || (stopBits != 1 && stopBits != 2)) return std::nullopt;
    settings.dataBits = static_cast<int>(dataBits);
    settings.stopBits = static_cast<int>(stopBits);
    return settings;
}

} // namespace kelvara
