#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/record_commands.h"

// kelvara-cli record: a recorder of the window, sampled by the same core code, with its
// text copy written line by line to standard output as the samples are kept.

namespace kelvara::cli {

namespace {

struct Recorder {
    const char* name;
    int (*run)(int, char**);
};

constexpr Recorder kRecorders[] = {
    {"yt", RecordYtCommand},
    {"xy", RecordXyCommand},
    {"bit", RecordBitCommand},
};

void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli record SCHREIBER [OPTIONEN]\n"
        "\n"
        "Schreiber:\n"
        "  yt   die Analogeingänge gegen die Zeit (TY-Schreiber)\n"
        "  xy   Eingang B gegen Eingang A (XY-Schreiber)\n"
        "  bit  die acht digitalen Eingänge gegen die Zeit (Bit-Schreiber)\n"
        "\n"
        "kelvara-cli record SCHREIBER --help zeigt die Optionen.\n",
        out);
}

} // namespace

int RecordCommand(int argc, char** argv) {
    if (argc < 1) {
        Usage(stderr);
        return 2;
    }
    const std::string which = argv[0];
    if (which == "--help" || which == "-h" || which == "help") {
        Usage(stdout);
        return 0;
    }
    for (const auto& r : kRecorders)
        if (which == r.name) return r.run(argc - 1, argv + 1);
    std::fprintf(stderr, "kelvara-cli record: unbekannter Schreiber \"%s\": erlaubt sind yt, xy und bit\n", which.c_str());
    Usage(stderr);
    return 2;
}

} // namespace kelvara::cli
