#pragma once

class QDialog;

namespace kelvara::gui {

// Runs a file or print dialog and hands the keys back afterwards: a file dialog accepted
// with Return while its completion list was open leaves the list on screen, holding the
// keys, unless it is closed; the control that had the focus gets it again.
int ExecDialog(QDialog& dialog);

} // namespace kelvara::gui
