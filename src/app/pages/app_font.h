#pragma once
#include <QFont>

namespace kelvara::gui {

// The window's font: the classic 8 pt dialog font becomes Liberation Sans 8 pt, which
// keeps Arial's widths, so the texts take the room the layout gives them.
void SetApplicationFont();

// The about page's title, 48 pt Arial bold italic on the classic window, here in the
// metric-compatible Liberation Sans.
QFont TitleFont();

} // namespace kelvara::gui
