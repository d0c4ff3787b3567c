#pragma once

namespace kelvara::gui {

class TForm1;

// The window's own keys, on every page: Ctrl+1 ... Ctrl+6 choose a page as a click on
// its tab does, F5 starts the program and Shift+F5 stops it.
void AddWindowShortcuts(TForm1& form);

} // namespace kelvara::gui
