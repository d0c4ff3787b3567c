#include <cstdio>

#include "cli/commands.h"

namespace kelvara::cli {

// A build without GNU GSL (the Windows cross-compile) has no curve fits.
int FitCommand(int, char**) {
    std::fputs("kelvara-cli fit: in dieser Ausgabe gibt es keine Anpassungen (ohne GNU GSL gebaut)\n", stderr);
    return 2;
}

} // namespace kelvara::cli
