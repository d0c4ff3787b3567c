/*
 * Runs a program file without a window and writes its output to standard output. The file is
 * loaded first, then an experiment, the simulation or a box becomes the source of the inputs, and
 * a Runner works through the lines on the calling thread. Between steps a callback takes keys from
 * standard input and stops the run once a write has failed. Output goes out during the run or,
 * with --final, into a list printed afterwards. The exit code is settled last, incomplete output
 * ahead of nesting and nesting ahead of the time limit.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "cli/checked_output.h"
#include "cli/commands.h"
#include "cli/experiment_options.h"
#include "cli/option_parser.h"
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
constexpr int kExitNesting = 6;
constexpr char kCommand[] = "kelvara-cli run";

void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli run DATEI [--turbo N] [--simulation] [--final]\n"
        "                           [--max-seconds S]\n"
        "                           [--versuch NAME [--param NAME=WERT]...]\n"
        "\n"
        "Führt die Programmdatei DATEI (.kvp oder .wkt) aus, wie es der Knopf \"Start\"\n"
        "auf der Seite \"Programm\" tut, und schreibt das Ausgabefenster nach stdout.\n"
        "\n"
        "  --turbo N          Tempo wie der Regler \"Turbo\", 0 bis 5 (Vorgabe 0:\n"
        "                     500 ms Pause nach jeder Zeile; 5: keine Pause)\n"
        "  --simulation       keine Hardware suchen, mit simulierten Eingängen laufen\n"
        "  --final            während des Laufs nichts ausgeben, am Ende (auch nach\n"
        "                     --max-seconds) den Inhalt des Ausgabefensters\n"
        "  --max-seconds S    nach S Sekunden abbrechen (0 bis 31536000, ein Jahr)\n",
        out);
    PrintExperimentUsage(out, 21);
    std::fputs(
        "\n"
        "Jedes Byte auf stdin zählt als ein Tastendruck, \"SignalTon\" läutet auf stderr.\n"
        "\"Neues Blatt\" erscheint als Seitenvorschub (\\f) auf einer eigenen Zeile.\n"
        "\n"
        "Rückgabewert:\n"
        "  0  Programm beendet\n"
        "  2  falscher Aufruf oder Datei abgelehnt\n"
        "  3  die Zeit von --max-seconds ist abgelaufen\n"
        "  4  die Ausgabe ist unvollständig (etwa kein Platz auf dem Gerät oder die\n"
        "     Pipe geschlossen); der Grund steht auf stderr\n"
        "  6  Programm abgebrochen: mehr als 101 Schleifen oder Wenn-Blöcke\n"
        "     ineinander\n",
        out);
}

struct Options {
    std::string file;
    int turbo = 0;
    bool simulation = false;
    bool final = false;
    // Empty means no limit, unlike 0, which sets a deadline that is reached at once.
    std::optional<double> maxSeconds;
    ExperimentOptions experiment;
};

// A year: longer is a typing mistake, and the deadline must stay representable.
constexpr long long kMaxSeconds = 365LL * 24 * 3600;

Option TurboOption(int& turbo) {
    return Text(
        "--turbo",
        [&turbo](const std::string& value) {
            double number = 0;
            // The parsed number may have a fraction, so 2.5 is caught by comparing it with its
            // whole part, 2.
            if (!ParseNumber(value, 0, 5, number) || number != static_cast<int>(number))
                return Status::Failed(OutOfRange("--turbo", value, 0, 5));
            turbo = static_cast<int>(number);
            return Status::Ok();
        },
        "0 bis 5");
}

Option MaxSecondsOption(std::optional<double>& seconds) {
    return Text(
        "--max-seconds",
        [&seconds](const std::string& value) {
            double number = 0;
            if (!ParseNumber(value, 0, static_cast<double>(kMaxSeconds), number))
                return Status::Failed(OutOfRange("--max-seconds", value, 0, kMaxSeconds));
            seconds = number;
            return Status::Ok();
        },
        "0 bis " + std::to_string(kMaxSeconds));
}

std::string Unknown(const std::string& word) {
    return "unbekannte Angabe \"" + word +
           "\": erlaubt sind --turbo N, --max-seconds S, --simulation, --final, --versuch NAME, --param NAME=WERT, "
           "--help und eine Programmdatei";
}

// Returns the exit code when the arguments end the command (help or a mistake).
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    std::vector<Option> options = {TurboOption(o.turbo), MaxSecondsOption(o.maxSeconds),
                                   Flag("--simulation", o.simulation), Flag("--final", o.final)};
    for (auto& e : o.experiment.Options()) options.push_back(std::move(e));
    const CommandLine line{
        .name = kCommand,
        .usage = Usage,
        .options = std::move(options),
        .operand =
            [&o](const std::string& word) {
                // A word with a leading dash that gets here was not taken as an option; using it
                // as a file name would hide a typing mistake.
                if (word.empty() || word[0] == '-') return Status::Failed(Unknown(word));
                if (!o.file.empty()) return Status::Failed("zweite Programmdatei \"" + word + "\": erlaubt ist eine");
                o.file = word;
                return Status::Ok();
            },
        .refuse = Unknown,
        .finish =
            [&o] {
                // Only at this point are all words taken, so only now can a missing file be
                // noticed.
                if (o.file.empty()) return Status::Failed("keine Programmdatei angegeben");
                return o.experiment.Check();
            },
    };
    // ParseCommandLine uses a negative number for going on; here that becomes an empty optional.
    if (const int exit = ParseCommandLine(line, argc, argv); exit >= 0) return exit;
    return std::nullopt;
}

std::string RefusalReason(const std::string& file, const Status& refused) {
    // A read error gets words of its own; for the other refusals the message alone follows the
    // file name.
    if (RefusalOf(refused) == ProgramFileRefusal::ReadError)
        return TerminalName(file) + ": kann nicht gelesen werden: " + refused.message();
    return TerminalName(file) + ": " + refused.message();
}

// The terminal has no start button and no menu to show the run state on.
struct NoDisplay final : RunDisplay {
    // The runner needs a display and a menu, so this type and NoMenu take its calls and do
    // nothing.
    void ShowRunning(bool) override {}
};

struct NoMenu final : PopupMenu {
    void SetAutoPopup(bool) override {}
};

void PrintFinal(const VectorOutputLines& lines) {
    // Asked once for the whole list. A failed write ends the printing, and RunCommand reports it
    // when it closes the output.
    const bool visible = StdoutIsTerminal();
    for (const auto& line : lines.lines)
        if (!WriteStandardLine(TerminalText(line, visible))) return;
}

} // namespace

int RunCommand(int argc, char** argv) {
    Options options;
    if (const auto exit = ParseOptions(argc, argv, options)) return *exit;

    // The clock's seconds are written with the user's decimal separator.
    const NumberFormat clockNumbers = UserNumberFormat();

    // Later objects are built from earlier ones and destroyed before them, so the order of these
    // declarations must stay.
    SteadyClock clock;
    Device device(clock);
    experiments::DeviceExperiment experiment(device);
    StdinKeys keys;
    Interpreter interpreter(device, clock, keys, clockNumbers);
    VectorLineList list;

    // Loaded before the search for hardware, so a refused file ends the command without opening a
    // box.
    const ProgramFileContent loaded = LoadProgramFile(options.file, list, interpreter);
    if (!loaded) {
        std::fprintf(stderr, "kelvara-cli run: %s\n", RefusalReason(options.file, loaded.status()).c_str());
        return 2;
    }
    // An experiment plays the box: there is none to look for.
    if (options.experiment.Chosen()) StartExperiment(experiment, options.experiment, 51.0);
    else if (!options.simulation) DetectHardware(device);

    TerminalOutput terminal;
    VectorOutputLines finalLines;
    // The cast gives both branches one type, which the conditional operator needs; the reference
    // is then bound to the chosen object, and no copy is made.
    OutputLines& output = options.final ? static_cast<OutputLines&>(finalLines) : terminal;
    NoDisplay display;
    NoMenu menu;
    // The steps run on this thread: with no window to keep alive there is nothing to hand
    // them to.
    // Nobody sees the list here: marking the running line would only keep a selection.
    interpreter.MarkLines = false;
    Runner runner(output, list, display, menu, interpreter);
    // Set before Start so that the first line already runs at the chosen speed.
    runner.RxSlider1Change(options.turbo);

    using Steady = std::chrono::steady_clock;
    // Counted from here, so loading the file and looking for a box do not use up the time. Going
    // through a double keeps fractions: 1.5 becomes 1500 ms, expressed in the clock's own unit.
    const auto deadline = options.maxSeconds
                              ? std::optional(Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                                  std::chrono::duration<double>(*options.maxSeconds)))
                              : std::nullopt;
    runner.Start();
    // Keys come in between steps, as window messages do between the runner's steps.
    // A failed write ends the run: nothing the program writes afterwards would arrive.
    const bool timedOut = !runner.RunHere(
        [&] {
            // Polled here because the program runs on this same thread.
            keys.Poll();
            if (StandardOutput().Failed()) runner.Stop();
        },
        deadline);
    runner.Shutdown();
    // Reached after a time-out as well, so the lines written up to then are shown.
    if (options.final) PrintFinal(finalLines);
    // Checked first: lost output gives its own code even when the run also timed out or nested too
    // deep.
    if (!StandardOutput().Close())
        return ReportIncomplete(kCommand, "Ausgabe nicht vollständig geschrieben", StandardOutput(), "");
    // The message is built from the line at which the run ended, so the user can find the block
    // that was too deep.
    if (runner.LastEnd() == StepResult::NestingFull) {
        std::fprintf(stderr, "%s: %s\n", kCommand, NestingMessage(runner.LastEndLine()).c_str());
        return kExitNesting;
    }
    return timedOut ? kExitTimeOut : 0;
}

} // namespace kelvara::cli
