#include <cstdio>

#include "cli/commands.h"

namespace kelvara::cli {

int DetectCommand(int, char**) {
    std::fputs("kelvara-cli detect: noch nicht verfügbar\n", stderr);
    return 2;
}

} // namespace kelvara::cli
