#include <clocale>
#include <cstdio>
#include <string>

#include "cli/record_commands.h"
#include "cli/record_options.h"
#include "cli/tick_loop.h"
#include "hardware/device.h"
#include "hardware/platform/clock.h"
#include "recorders/diagram.h"
#include "recorders/voltage_scale.h"
#include "recorders/xy_recorder.h"

namespace kelvara::cli {

namespace {

void Usage(std::FILE* out) {
    std::fputs("Aufruf: kelvara-cli record xy [--speed S] [--points N] [--simulation]\n"
               "\n"
               "Zeichnet Eingang B über Eingang A auf, wie der XY-Schreiber, und schreibt\n"
               "jeden neuen Punkt sofort als Zeile \"U1 TAB U2\" (Volt).\n"
               "\n"
               "  --speed S      0 Sehr Schnell (10 ms), 1 Schnell (100 ms, Vorgabe),\n"
               "                 2 Mittel (1 s), 3 Langsam (5 s), 4 Sehr Langsam (60 s)\n"
               "  --points N     nach N Punkten aufhören, 1 bis 8190 (Vorgabe 8190)\n"
               "  --simulation   keine Hardware suchen, simulierte Eingänge\n",
               out);
}

} // namespace

int RecordXyCommand(int argc, char** argv) {
    int speed = 1;
    int points = XyRecorder::XyCountLimit - 1;
    bool simulation = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--simulation") {
            simulation = true;
        } else if (arg == "--speed" && hasValue) {
            if (!ParseInt(argv[i + 1], 0, 4, speed)) return RefuseNumber("kelvara-cli record xy", arg, argv[i + 1], 0, 4);
            ++i;
        } else if (arg == "--points" && hasValue) {
            if (!ParseInt(argv[i + 1], 1, XyRecorder::XyCountLimit - 1, points))
                return RefuseNumber("kelvara-cli record xy", arg, argv[i + 1], 1, XyRecorder::XyCountLimit - 1);
            ++i;
        } else {
            std::fprintf(stderr, "kelvara-cli record xy: ungültige Angabe \"%s\"\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    std::setlocale(LC_ALL, ""); // "%f" with the user's decimal separator, as in the window

    SteadyClock clock;
    Device device(clock);
    VoltageScale scale;
    FindBox(device, scale, simulation);

    TDiagram diagram; // no canvas: the recorder draws nothing here
    XyRecorder::ApplyLayout(diagram);
    TickTimer timer;
    FlagSwitch xyswitch;
    XyRecorder rec(device, scale, diagram, timer, xyswitch);
    xyswitch.onChange = [&](bool on) {
        if (on) rec.xyswitchOn();
    };
    rec.NoHardClick = [&] { NoHardClick(device); };
    rec.OnPointKept = [&](int index) { WriteLine(rec.TextLine(index)); };
    rec.xytimeChange(speed);
    xyswitch.SetStateOn(true);
    RunTicks(
        clock, timer, [&] { rec.xytimerTimer(); }, [&] { return !xyswitch.StateOn() || rec.XyCount >= points; });
    return 0;
}

} // namespace kelvara::cli
