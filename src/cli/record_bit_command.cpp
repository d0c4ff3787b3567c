#include <clocale>
#include <cstdio>
#include <string>

#include "cli/record_commands.h"
#include "cli/record_options.h"
#include "cli/tick_loop.h"
#include "hardware/device.h"
#include "hardware/platform/clock.h"
#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/time_base.h"
#include "recorders/voltage_scale.h"

namespace kelvara::cli {

namespace {

void Usage(std::FILE* out) {
    std::fputs("Aufruf: kelvara-cli record bit [--time-base E] [--sweeps K] [--simulation]\n"
               "\n"
               "Zeichnet die acht digitalen Eingänge auf, wie der Bit-Schreiber, und schreibt\n"
               "jeden Messwert sofort als Zeile \"Zeit TAB Eingangsbyte\".\n"
               "\n"
               "  --time-base E  Zeitbasis 0 bis 22 (Vorgabe 3):\n",
               out);
    for (int e = 0; e < TimeBaseCount; ++e) std::fprintf(out, "                   %2d %s\n", e, TimeBaseTable[e].Text);
    std::fputs("  --sweeps K     K Durchläufe nacheinander, wie mit \"Dauer\" (Vorgabe 1;\n"
               "                 0 = bis zum Abbruch mit Strg+C); zwischen zwei Durchläufen\n"
               "                 steht eine leere Zeile\n"
               "  --simulation   keine Hardware suchen, simulierte Eingänge\n",
               out);
}

} // namespace

int RecordBitCommand(int argc, char** argv) {
    int entry = 3;
    int sweeps = 1;
    bool simulation = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--simulation") {
            simulation = true;
        } else if (arg == "--time-base" && hasValue) {
            if (!ParseInt(argv[i + 1], 0, TimeBaseCount - 1, entry))
                return RefuseNumber("kelvara-cli record bit", arg, argv[i + 1], 0, TimeBaseCount - 1);
            ++i;
        } else if (arg == "--sweeps" && hasValue) {
            if (!ParseInt(argv[i + 1], 0, kMaxSweeps, sweeps))
                return RefuseNumber("kelvara-cli record bit", arg, argv[i + 1], 0, kMaxSweeps);
            ++i;
        } else {
            std::fprintf(stderr, "kelvara-cli record bit: ungültige Angabe \"%s\"\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    std::setlocale(LC_ALL, ""); // "%f" with the user's decimal separator, as in the window

    SteadyClock clock;
    Device device(clock);
    VoltageScale scale; // the search may switch it; the bit recorder does not use it
    FindBox(device, scale, simulation);

    TDiagram diagram; // no canvas: the recorder draws nothing here
    BitRecorder::ApplyLayout(diagram);
    TickTimer timer;
    FlagSwitch ddswitch;
    BitRecorder rec(device, clock, diagram, timer, ddswitch);
    int started = 0;
    ddswitch.onChange = [&](bool on) {
        if (on && ++started > 1) WriteLine("");
        rec.ddswitchOff();
    };
    rec.NoHardClick = [&] { NoHardClick(device); };
    rec.OnSampleKept = [&](int index) { WriteLine(rec.TextLine(index)); };
    rec.timeddChange(entry);
    ddswitch.SetStateOn(true);
    RunTicks(
        clock, timer,
        [&] {
            // "Dauer" only while more sweeps are to come: the last one ends the run.
            rec.bitdauer = sweeps == 0 || started < sweeps;
            rec.ddtimerTimer();
        },
        [] { return false; });
    return 0;
}

} // namespace kelvara::cli
