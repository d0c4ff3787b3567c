#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/commands.h"
#include "cli/record_commands.h"
#include "cli/record_options.h"
#include "cli/tick_loop.h"
#include "hardware/device.h"
#include "common/clock.h"
#include "recorders/diagram.h"
#include "recorders/time_base.h"
#include "recorders/voltage_scale.h"
#include "recorders/yt_recorder.h"

// kelvara-cli record: a recorder of the window, sampled by the same core code, with its
// text copy written line by line to standard output as the samples are kept.

namespace kelvara::cli {

namespace {

// --- record yt ---

void YtUsage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli record yt [--time-base E] [--channel A|B|AB] [--sweeps K] [--simulation]\n"
        "\n"
        "Zeichnet die Analogeingänge auf wie der TY-Schreiber und schreibt jede behaltene\n"
        "Messung sofort als Zeile: Zeit in Sekunden, TAB, Spannung(en) in Volt.\n"
        "\n"
        "  --time-base E  Zeitbasis, Eintrag 0 bis 22 (Vorgabe 3, \" 10 Sekunden\")\n"
        "  --channel C    A, B oder AB (Vorgabe AB)\n"
        "  --sweeps K     Anzahl der Durchläufe (Vorgabe 1; 0 = bis zum Abbruch mit Strg+C);\n"
        "                 zwischen zwei Durchläufen steht eine leere Zeile\n"
        "  --simulation   die Hardware nicht suchen, simulierte Eingänge verwenden\n"
        "\n"
        "Zeitbasen:\n",
        out);
    for (int e = 0; e < TimeBaseCount; ++e) {
        const TimeBase& t = TimeBaseTable[static_cast<size_t>(e)];
        std::fprintf(out, "  %2d %-14s %5d Messungen, alle %d ms\n", e, t.Text, t.Capacity, t.IntervalMs());
    }
}

int RecordYt(int argc, char** argv) {
    int entry = 3;
    int sweeps = 1;
    int channel = YtRecorder::ChannelAB;
    bool simulation = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--help" || a == "-h") {
            YtUsage(stdout);
            return 0;
        } else if (a == "--simulation") {
            simulation = true;
        } else if (a == "--time-base" && value && ParseInt(value, 0, TimeBaseCount - 1, entry)) {
            ++i;
        } else if (a == "--sweeps" && value && ParseInt(value, 0, 1 << 30, sweeps)) {
            ++i;
        } else if (a == "--channel" && value) {
            const std::string c = value;
            if (c == "A") channel = YtRecorder::ChannelA;
            else if (c == "B") channel = YtRecorder::ChannelB;
            else if (c == "AB") channel = YtRecorder::ChannelAB;
            else {
                std::fprintf(stderr, "kelvara-cli record yt: unbekannter Kanal \"%s\" (A, B oder AB)\n", value);
                return 2;
            }
            ++i;
        } else {
            std::fprintf(stderr, "kelvara-cli record yt: ungültige Angabe \"%s\"\n", a.c_str());
            YtUsage(stderr);
            return 2;
        }
    }

    std::setlocale(LC_ALL, ""); // the user's decimal separator, as the window copies
    SteadyClock clock;
    Device device(clock);
    VoltageScale scale;
    FindBox(device, scale, simulation);

    TDiagram diagram; // never shown; the recorder draws into nothing
    YtRecorder::ApplyLayout(diagram);
    TickTimer timer;
    FlagSwitch ytswitch;
    YtRecorder rec(device, clock, scale, diagram, timer, ytswitch);
    rec.TimeytChange(entry);
    rec.ytchannel = channel;
    rec.YTDauer = sweeps != 1;
    rec.NoHardClick = [&] { NoHardClick(device); };
    rec.OnSampleKept = [&](int i) { WriteLine(rec.TextLine(i)); };
    int sweepsDone = 0;
    ytswitch.onChange = [&](bool on) {
        if (on && sweepsDone > 0) {
            std::fputs("\n", stdout);
            std::fflush(stdout);
        }
        rec.ytswitchOff();
        if (!on) {
            ++sweepsDone;
            // Continuous recording ends with the sweep asked for last.
            if (sweeps != 0 && sweepsDone >= sweeps) rec.YTDauer = false;
        }
    };

    ytswitch.SetStateOn(true);
    RunTicks(clock, timer, [&] { rec.yttimerTimer(); }, [] { return false; });
    ytswitch.SetStateOn(false);
    return 0;
}

// --- the recorders; "xy" and "bit" join here ---

struct Recorder {
    const char* name;
    int (*run)(int, char**);
};

constexpr Recorder kRecorders[] = {
    {"yt", RecordYt},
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
