#include <cstdio>

#include "cli/commands.h"

namespace kelvara::cli {

int RunCommand(int, char**) {
    std::fputs("kelvara-cli run: noch nicht verfügbar\n", stderr);
    return 2;
}

} // namespace kelvara::cli
