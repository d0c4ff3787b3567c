#pragma once
#include <string>

namespace kelvara {

// The core keeps all text as single-byte Windows-1252; the edges (widgets, terminal,
// file names) speak UTF-8.
std::string Cp1252ToUtf8(const std::string& bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToCp1252(const std::string& utf8);

} // namespace kelvara
