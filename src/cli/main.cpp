/*
 * Dispatches the program's first word to a command function and returns that function's result as
 * the exit code. The output setup runs before anything is printed, and --trace is removed before
 * the command word is read, so the commands get just their own arguments. The built-in words for
 * help and version are tested ahead of the command table.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/checked_output.h"
#include "cli/commands.h"
#include "cli/console_text.h"
#include "common/program_info.h"
#include "hardware/trace.h"

#ifdef _WIN32
#include <windows.h>
#endif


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
        "  versuche          die Versuche ohne Box mit ihren Parametern zeigen\n"
        "  fit DATEI         eine Kurve an eine Messung anpassen\n"
        "  flash-arduino PORT\n"
        "                    die SIOS-Firmware auf einen Arduino spielen\n"
        "  help              diese Hilfe\n"
        "\n"
        "Option vor oder nach dem Befehl:\n"
        "  --trace           jedes Byte und jede USB-Anfrage an die Box auf der\n"
        "                    Standardfehlerausgabe zeigen (wie KELVARA_TRACE=1)\n"
        "\n"
        "kelvara-cli BEFEHL --help zeigt die Optionen eines Befehls. Eine Option mit\n"
        "Wert steht als --name WERT oder --name=WERT; nach -- ist kein Wort mehr eine\n"
        "Option.\n"
        "\n",
        out);
    std::fprintf(out, "%s\n%s\n", kelvara::kInfoOptionsHelp, kelvara::kEnvironmentHelp);
    std::fputs(
        "Beispiele:\n"
        "  kelvara-cli run lauflicht.kvp --simulation --turbo 5\n"
        "\n"
        "  kelvara-cli record yt --simulation --time-base 2 --channel A > messung.txt\n"
        "\n"
        "  kelvara-cli detect --confirm\n"
        "\n"
        "  kelvara-cli fit messung.csv --model aufladung --fix C=0\n"
        "\n"
        "  kelvara-cli run rc_laden.kvp --versuch rc --param C=470u --turbo 5\n",
        out);
}

// Pairs a command word with its function, which gets the words after the command and returns the
// process's exit code.
struct Entry {
    const char* name;
    int (*run)(int, char**);
};

// Adding a row makes a command callable, but Usage and the message for an unknown command list the
// names by hand and have to be extended with it.
constexpr Entry kCommands[] = {
    {"run", kelvara::cli::RunCommand},
    {"record", kelvara::cli::RecordCommand},
    {"ports", kelvara::cli::PortsCommand},
    {"detect", kelvara::cli::DetectCommand},
    {"versuche", kelvara::cli::VersucheCommand},
    {"fit", kelvara::cli::FitCommand},
    {"flash-arduino", kelvara::cli::FlashArduinoCommand},
};

// Takes --trace out of the arguments wherever it stands, so no command sees it.
int TakeTraceOption(int argc, char** argv) {
    // Next place to keep a word, starting behind the program name. It never runs ahead of i, so
    // the array can be closed up in place: "kelvara-cli --trace run a.kvp" goes from 4 words to 3,
    // with run at index 1.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) kelvara::SetTraceOn(true);
        else argv[kept++] = argv[i];
    }
    // Keeps argv ending in a null pointer at its new length. With nothing removed this is
    // argv[argc], which is null already.
    argv[kept] = nullptr;
    return kept;
}

} // namespace

int main(int argc, char** argv) {
    kelvara::cli::KeepWritesFailing();
#ifdef _WIN32
    // Everything is written in UTF-8; should the relay below not start, cmd.exe at least
    // takes it as such.
    SetConsoleOutputCP(CP_UTF8);
#endif
    // A Windows console gets the output as UTF-16.
    kelvara::cli::RelayConsoleOutput();
    // Both the shortened argv and the new count are needed before argv[1] is read; otherwise
    // "--trace run" would take --trace for the command.
    argc = TakeTraceOption(argc, argv);
    // Also reached by "kelvara-cli --trace" alone. A missing command is an error, hence stderr and
    // 2, whereas help asked for goes to stdout with 0.
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    const std::string command = argv[1];
    if (command == "help" || command == "--help" || command == "-h") {
        Usage(stdout);
        return 0;
    }
    if (command == "--version" || command == "-v") {
        kelvara::PrintVersion("kelvara-cli");
        return 0;
    }
    // Skips the program name and the command word, so a command finds its first own argument at
    // index 0.
    for (const auto& e : kCommands)
        if (command == e.name) return e.run(argc - 2, argv + 2);
    std::fprintf(stderr, "kelvara-cli: unbekannter Befehl \"%s\": erlaubt sind run, record, ports, detect, fit, versuche, flash-arduino und help\n",
                 command.c_str());
    Usage(stderr);
    return 2;
}
