#pragma once

namespace kelvara::gui {

// A file-size limit (ulimit -f) must not kill the window while it saves: with the
// signal ignored the short write fails and is reported, and the program stays in memory.
void IgnoreFileSizeSignal();

} // namespace kelvara::gui
