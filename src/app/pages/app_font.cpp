/*
 * Supplies the application's font and the title's; the style hint steers Qt to another sans-serif
 * where Liberation Sans is missing.
 */
#include "app/pages/app_font.h"

#include <QApplication>
#include <QFontDatabase>

namespace kelvara::gui {

void SetApplicationFont() {
    QFont f("Liberation Sans");
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    QApplication::setFont(f);
}

QFont TitleFont() {
    QFont f("Liberation Sans");
    f.setStyleHint(QFont::SansSerif);
    // 48 * 96 / 72 = 64.
    f.setPixelSize(64); // 48 pt on the classic 96-dpi screen
    f.setBold(true);
    f.setItalic(true);
    return f;
}

} // namespace kelvara::gui
