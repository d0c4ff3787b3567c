#pragma once
#include <string>

namespace kelvara {

// The core keeps all text as single-byte Windows-1252; the edges (widgets, terminal,
// file names) speak UTF-8. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the code points of the same number, both ways, so every
// byte survives the trip to UTF-8 and back.
std::string Cp1252ToUtf8(const std::string& bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToCp1252(const std::string& utf8);

} // namespace kelvara
