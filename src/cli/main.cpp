#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"

// kelvara-cli: the interface box from a terminal, through the same core as the window.

namespace {

void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli BEFEHL [OPTIONEN]\n"
        "\n"
        "Befehle:\n"
        "  run DATEI         ein Programm ausführen\n"
        "  record yt|xy|bit  Messwerte aufzeichnen\n"
        "  ports             die Zuordnung COM1 bis COM4 zeigen\n"
        "  detect            die Hardware suchen\n"
        "  help              diese Hilfe\n"
        "\n"
        "kelvara-cli BEFEHL --help zeigt die Optionen eines Befehls.\n",
        out);
}

struct Entry {
    const char* name;
    int (*run)(int, char**);
};

constexpr Entry kCommands[] = {
    {"run", kelvara::cli::RunCommand},
    {"record", kelvara::cli::RecordCommand},
    {"ports", kelvara::cli::PortsCommand},
    {"detect", kelvara::cli::DetectCommand},
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    const std::string command = argv[1];
    if (command == "help" || command == "--help" || command == "-h") {
        Usage(stdout);
        return 0;
    }
    for (const auto& e : kCommands)
        if (command == e.name) return e.run(argc - 2, argv + 2);
    std::fprintf(stderr, "kelvara-cli: unbekannter Befehl \"%s\": erlaubt sind run, record, ports, detect und help\n",
                 command.c_str());
    Usage(stderr);
    return 2;
}
