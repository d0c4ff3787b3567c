#pragma once

namespace kelvara::gui {

class TForm1;

// Hooks for the measurements in bench/, each off unless its environment variable is set:
//   KELVARA_START_PAGE=N      the shown window switches to page N, as a user's click would.
//   KELVARA_START_RUN=1       the program on the "Programm" page starts, as a click on
//                             "&Start" would.
//   KELVARA_REPORT_STARTUP=1  once the window's first frame is on screen, prints
//                             "kelvara-startup monotonic_ns=T rss_kb=R page=P" to stderr and
//                             quits; T is CLOCK_MONOTONIC, R the VmRSS of /proc/self/status,
//                             P the page shown.
// Call after the window is shown.
void ApplyMeasurementHooks(TForm1& form);

} // namespace kelvara::gui
