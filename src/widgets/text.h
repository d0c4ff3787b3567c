#pragma once
#include <QString>
#include <string>

namespace kelvara::gui {

// The core keeps text as Windows-1252 bytes; widgets speak Unicode.
QString FromCp1252(const std::string& bytes);
std::string ToCp1252(const QString& text);

} // namespace kelvara::gui
