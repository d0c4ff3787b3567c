/*
 * Reads the digital inputs each tick; a negative result goes to NoHardClick.
 */
#include "app/io_page.h"

#include "app/main_window.h"

namespace kelvara::gui {

IoPage::IoPage(TForm1& f) : QWidget(nullptr), form(f) {}

void IoPage::Timer1Timer() {
    if (form.device().ReadDigitalInputs() < 0) form.NoHardClick();
}

} // namespace kelvara::gui
