#pragma once

namespace kelvara::gui {

// Screen readers see the needle meters ("A-Eingang, 3,35 Volt") and the charts
// ("TY-Schreiber, 498 Messwerte"). Each view installs this once when the first is made.
void InstallAccessibleViews();

} // namespace kelvara::gui
