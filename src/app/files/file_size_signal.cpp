/*
 * Makes a write beyond the file-size limit return an error instead of ending the process.
 */
#include "app/files/file_size_signal.h"

#include <csignal>

namespace kelvara::gui {

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace kelvara::gui
