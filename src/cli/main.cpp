#include <cstdio>
#include <cstring>
#include <string>

// kelvara-cli: the interface box from a terminal, through the same core as the window.

namespace {

void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli BEFEHL [OPTIONEN]\n"
        "\n"
        "Befehle:\n"
        "  help              diese Hilfe\n",
        out);
}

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
    std::fprintf(stderr, "kelvara-cli: unbekannter Befehl \"%s\"\n", command.c_str());
    Usage(stderr);
    return 2;
}
