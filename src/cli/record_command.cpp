#include <cstdio>

#include "cli/commands.h"

namespace kelvara::cli {

int RecordCommand(int, char**) {
    std::fputs("kelvara-cli record: noch nicht verfügbar\n", stderr);
    return 2;
}

} // namespace kelvara::cli
