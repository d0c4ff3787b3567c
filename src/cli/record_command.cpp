#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "cli/record_commands.h"

namespace kelvara::cli {

int RecordCommand(int argc, char** argv) {
    if (argc >= 1 && std::strcmp(argv[0], "xy") == 0) return RecordXyCommand(argc - 1, argv + 1);
    if (argc >= 1 && std::strcmp(argv[0], "bit") == 0) return RecordBitCommand(argc - 1, argv + 1);
    std::fputs("kelvara-cli record: noch nicht verfügbar\n", stderr);
    return 2;
}

} // namespace kelvara::cli
