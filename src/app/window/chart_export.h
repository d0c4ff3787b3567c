#pragma once

namespace kelvara::gui {

// "kelvara --export-png FILE.csv OUT.png [--size WxH]": whether the arguments ask for it.
bool IsChartExport(int argc, char** argv);

// Draws the saved measurement as its chart in the window would, at the chart's size in
// the window laid out at its starting size (never shown, so without the window frame a
// desktop takes off) or at the size given, writes the PNG and returns the exit
// code: 0, or 2 with one line on standard error. Needs a QApplication; no display.
int ExportChart(int argc, char** argv);

} // namespace kelvara::gui
