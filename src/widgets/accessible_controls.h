#pragma once

class QWidget;

namespace kelvara::gui {

// Screen readers see the custom controls (switches, lamps, LED counters, tab rows) with
// their names, roles, states and values: Qt's generic widget interface knows none of
// them. Each control installs this once when the first of them is made.
void InstallAccessibleControls();

// Tells a screen reader that a control now reads differently: its name and value, and
// for a switch its checked state.
void AnnounceAccessibleChange(QWidget* control, bool checkedChanged);

} // namespace kelvara::gui
