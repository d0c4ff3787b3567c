/*
 * Passes output lines to the text widget, one paragraph each, converted from Windows-1252.
 */
#include "app/seams/memo_lines.h"

#include <QPlainTextEdit>

#include "widgets/text.h"

namespace kelvara::gui {

void MemoLines::Clear() { memo->clear(); }

void MemoLines::Append(const std::string& line) { memo->appendPlainText(FromCp1252(line)); }

} // namespace kelvara::gui
