/*
 * Fills the clipboard either with recorder lines as text, normalised by a pass through a memo that
 * is left empty, or with a rendered picture of a window.
 */
#include "app/files/clipboard_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QWidget>

#include "widgets/text.h"

namespace kelvara::gui {

void CopyLinesAsText(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    memo.clear();
    for (const auto& l : lines) memo.appendPlainText(FromCp1252(l));
    QString text;
    // A line break inside a line makes a block of its own here, so it leaves as CR LF too.
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next()) text += b.text() + "\r\n";
    memo.clear();
    QGuiApplication::clipboard()->setText(text);
}

void CopyWindowPicture(QWidget& window) { QGuiApplication::clipboard()->setPixmap(window.grab()); }

} // namespace kelvara::gui
