#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/record_options.h"
#include "cli/stdin_keys.h"
#include "cli/terminal_output.h"
#include "cli/user_number_format.h"
#include "common/cp1252.h"
#include "hardware/detect.h"
#include "hardware/device.h"
#include "common/clock.h"
#include "program/interpreter.h"
#include "program/line_list.h"
#include "program/load_program_file.h"
#include "program/runner.h"

namespace kelvara::cli {

namespace {

constexpr int kExitTimeOut = 3;

void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli run DATEI [--turbo N] [--simulation] [--final]\n"
        "                           [--max-seconds S]\n"
        "\n"
        "Führt die Programmdatei DATEI (.kvp oder .wkt) aus, wie es der Knopf \"Start\"\n"
        "auf der Seite \"Programm\" tut, und schreibt das Ausgabefenster nach stdout.\n"
        "\n"
        "  --turbo N          Tempo wie der Regler \"Turbo\", 0 bis 5 (Vorgabe 0:\n"
        "                     500 ms Pause nach jeder Zeile; 5: keine Pause)\n"
        "  --simulation       keine Hardware suchen, mit simulierten Eingängen laufen\n"
        "  --final            während des Laufs nichts ausgeben, am Ende (auch nach\n"
        "                     --max-seconds) den Inhalt des Ausgabefensters\n"
        "  --max-seconds S    nach S Sekunden abbrechen (0 bis 31536000, ein Jahr)\n"
        "\n"
        "Jedes Byte auf stdin zählt als ein Tastendruck, \"SignalTon\" läutet auf stderr.\n"
        "\"Neues Blatt\" erscheint als Seitenvorschub (\\f) auf einer eigenen Zeile.\n"
        "\n"
        "Rückgabewert: 0 Programm beendet, 2 falscher Aufruf oder Datei abgelehnt,\n"
        "3 die Zeit von --max-seconds ist abgelaufen.\n",
        out);
}

// What is wrong with an argument the options did not take, and what would be taken.
std::string WhyRefused(const std::string& arg, const char* value, bool haveFile) {
    struct Valued {
        const char* option;
        const char* range;
    };
    static constexpr Valued valued[] = {{"--turbo", "0 bis 5"}, {"--max-seconds", "0 bis 31536000"}};
    for (const auto& v : valued) {
        if (arg != v.option) continue;
        if (!value) return arg + ": der Wert fehlt; erlaubt sind " + v.range;
        return arg + " " + value + ": erlaubt sind " + v.range;
    }
    if (!arg.empty() && arg[0] != '-' && haveFile) return "zweite Programmdatei \"" + arg + "\": erlaubt ist eine";
    return "unbekannte Angabe \"" + arg +
           "\": erlaubt sind --turbo N, --max-seconds S, --simulation, --final, --help und eine Programmdatei";
}

struct Options {
    std::string file;
    int turbo = 0;
    bool simulation = false;
    bool final = false;
    std::optional<double> maxSeconds;
};

constexpr char kCommand[] = "kelvara-cli run";
// A year: longer is a typing mistake, and the deadline must stay representable.
constexpr long long kMaxSeconds = 365LL * 24 * 3600;

// Returns the exit code when the arguments end the command (help or a mistake).
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        double number = 0;
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else if (a == "--simulation") {
            o.simulation = true;
        } else if (a == "--final") {
            o.final = true;
        } else if (a == "--turbo" && hasValue) {
            if (!ParseNumber(argv[i + 1], 0, 5, number) || number != static_cast<int>(number))
                return RefuseNumber(kCommand, a, argv[i + 1], 0, 5);
            o.turbo = static_cast<int>(number);
            ++i;
        } else if (a == "--max-seconds" && hasValue) {
            if (!ParseNumber(argv[i + 1], 0, static_cast<double>(kMaxSeconds), number))
                return RefuseNumber(kCommand, a, argv[i + 1], 0, kMaxSeconds);
            o.maxSeconds = number;
            ++i;
        } else if (!a.empty() && a[0] != '-' && o.file.empty()) {
            o.file = a;
        } else {
            std::fprintf(stderr, "kelvara-cli run: %s\n", WhyRefused(a, hasValue ? argv[i + 1] : nullptr, !o.file.empty()).c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (o.file.empty()) {
        std::fputs("kelvara-cli run: keine Programmdatei angegeben\n", stderr);
        Usage(stderr);
        return 2;
    }
    return std::nullopt;
}

std::string RefusalReason(const std::string& file, const ProgramFileContent& c) {
    switch (c.status) {
    case ProgramFileStatus::NoHeader: return file + ": keine Programmdatei (die Kopfzeile \"[Wekta]\" fehlt)";
    case ProgramFileStatus::NoProgramLine: return file + ": keine Zeile \"PROGRAMM\" in der Datei";
    case ProgramFileStatus::ReadError: return file + ": kann nicht gelesen werden: " + c.error;
    case ProgramFileStatus::Accepted: break;
    }
    return {};
}

// The terminal has no start button and no menu to show the run state on.
struct NoDisplay final : RunDisplay {
    void ShowRunning(bool) override {}
};

struct NoMenu final : PopupMenu {
    void SetAutoPopup(bool) override {}
};

void PrintFinal(const VectorOutputLines& lines) {
    const bool visible = StdoutIsTerminal();
    for (const auto& line : lines.lines) std::printf("%s\n", TerminalText(line, visible).c_str());
    std::fflush(stdout);
}

} // namespace

int RunCommand(int argc, char** argv) {
    Options options;
    if (const auto exit = ParseOptions(argc, argv, options)) return *exit;

    // The clock's seconds are written with the user's decimal separator.
    const NumberFormat clockNumbers = UserNumberFormat();

    SteadyClock clock;
    Device device(clock);
    StdinKeys keys;
    Interpreter interpreter(device, clock, keys, clockNumbers);
    VectorLineList list;

    const ProgramFileContent loaded = LoadProgramFile(options.file, list, interpreter);
    if (loaded.status != ProgramFileStatus::Accepted) {
        std::fprintf(stderr, "kelvara-cli run: %s\n", RefusalReason(options.file, loaded).c_str());
        return 2;
    }
    if (!options.simulation) DetectHardware(device);

    TerminalOutput terminal;
    VectorOutputLines finalLines;
    OutputLines& output = options.final ? static_cast<OutputLines&>(finalLines) : terminal;
    NoDisplay display;
    NoMenu menu;
    // The steps run on this thread: with no window to keep alive there is nothing to hand
    // them to.
    // Nobody sees the list here: marking the running line would only keep a selection.
    interpreter.MarkLines = false;
    Runner runner(output, list, display, menu, interpreter);
    runner.RxSlider1Change(options.turbo);

    using Steady = std::chrono::steady_clock;
    const auto deadline = options.maxSeconds
                              ? std::optional(Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                                  std::chrono::duration<double>(*options.maxSeconds)))
                              : std::nullopt;
    runner.Start();
    // Keys come in between steps, as window messages do between the runner's steps.
    const bool timedOut = !runner.RunHere([&keys] { keys.Poll(); }, deadline);
    runner.Shutdown();
    if (options.final) PrintFinal(finalLines);
    return timedOut ? kExitTimeOut : 0;
}

} // namespace kelvara::cli
