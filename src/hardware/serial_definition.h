#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kelvara {

// Port definitions: "COM", the port digit, a colon, the baud rate and ",N,8,2".
inline constexpr const char* kSerialTemplate9600 = "COM2:9600,N,8,2";
inline constexpr const char* kSerialTemplate19200 = "COM2:19200,N,8,2";

// The template with its port digit (the fourth character) replaced by that of port 0..9;
// empty for any other port, so that nothing is opened.
std::string SerialDefinitionForPort(const std::string& templateText, int port);

struct LineSettings {
    uint32_t baudRate = 0;
    char parity = 'N'; // N, E, O, M or S
    int dataBits = 8;  // 5..8
    int stopBits = 1;  // 1 or 2
};

// The line settings of a definition "COMn:BAUD,P,D,S"; none when the text is not one.
std::optional<LineSettings> ParseSerialDefinition(const std::string& definition);

} // namespace kelvara
