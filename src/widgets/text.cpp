/*
 * Both conversions go by way of UTF-8, which QString and the code page helpers share.
 */
#include "widgets/text.h"

#include "common/cp1252.h"

namespace kelvara::gui {

QString FromCp1252(const std::string& bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

std::string ToCp1252(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

} // namespace kelvara::gui
