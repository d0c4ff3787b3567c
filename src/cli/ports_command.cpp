#include <cstdio>

#include "cli/commands.h"

namespace kelvara::cli {

int PortsCommand(int, char**) {
    std::fputs("kelvara-cli ports: noch nicht verfügbar\n", stderr);
    return 2;
}

} // namespace kelvara::cli
