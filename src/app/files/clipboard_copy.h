#pragma once
#include <string>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace kelvara::gui {

// The recorders' "Kopieren als Text": the lines pass through the page's hidden memo and
// reach the clipboard as plain text with CR LF after every line. No lines leave the
// clipboard as it was.
void CopyLinesAsText(QPlainTextEdit& memo, const std::vector<std::string>& lines);

// "Kopieren": a picture of the whole window as it looks now.
void CopyWindowPicture(QWidget& window);

} // namespace kelvara::gui
