#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "cli/commands.h"
#include "cli/record_commands.h"
#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/platform/clock.h"
#include "recorders/diagram.h"
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"
#include "recorders/time_base.h"
#include "recorders/voltage_scale.h"
#include "recorders/yt_recorder.h"

// kelvara-cli record: a recorder of the window, sampled by the same core code, with its
// text copy written line by line to standard output as the samples are kept.

namespace kelvara::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// The recorder's timer on the command line: the sampling loop asks it whether to go on
// and how long to wait.
class LoopTimer final : public RecorderTimer {
public:
    void Enable() override { enabled = true; }
    void Disable() override { enabled = false; }
    bool Enabled() const override { return enabled; }
    void SetInterval(int ms) override { interval = ms; }
    int Interval() const { return interval; }

private:
    bool enabled = false;
    int interval = 100;
};

// The start switch without a window: its events go straight to the handler.
class LoopSwitch final : public RecorderSwitch {
public:
    std::function<void(bool on)> onChange;
    bool StateOn() const override { return state; }
    void SetStateOn(bool on) override {
        if (on == state) return;
        state = on;
        if (onChange) onChange(on);
    }

private:
    bool state = false;
};

// Runs the timer's ticks until the recorder disables it or the user interrupts: one
// tick an interval after the previous one, later when a tick takes long, never in bursts.
void RunTicks(Clock& clock, LoopTimer& timer, const std::function<void()>& tick) {
    uint32_t last = clock.NowMs();
    while (timer.Enabled() && !interrupted) {
        const uint32_t due = last + static_cast<uint32_t>(std::max(timer.Interval(), 1));
        const int32_t wait = static_cast<int32_t>(due - clock.NowMs());
        if (wait > 0) {
            // Short naps, so that an interrupt is noticed also at the hour-long time bases.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(wait, 50)));
            continue;
        }
        last = clock.NowMs();
        tick();
    }
}

// Searches the box as the window does at start, unless the simulation is asked for.
void FindHardware(Device& device, VoltageScale& scale, bool simulation) {
    if (simulation) return;
    if (DetectHardware(device) == hkZelle) scale.CountsPerVolt = 102.0;
    if (device.HardwareKind == hkNone) std::fputs("Hardware: Keine, Simulation\n", stderr);
}

bool ParseCount(const char* text, long min, long max, long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || *end || v < min || v > max) return false;
    out = v;
    return true;
}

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
    long entry = 3;
    long sweeps = 1;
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
        } else if (a == "--time-base" && ParseCount(value, 0, TimeBaseCount - 1, entry)) {
            ++i;
        } else if (a == "--sweeps" && ParseCount(value, 0, 1L << 30, sweeps)) {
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
    FindHardware(device, scale, simulation);

    TDiagram diagram; // never shown; the recorder draws into nothing
    YtRecorder::ApplyLayout(diagram);
    LoopTimer timer;
    LoopSwitch ytswitch;
    YtRecorder rec(device, clock, scale, diagram, timer, ytswitch);
    rec.TimeytChange(static_cast<int>(entry));
    rec.ytchannel = channel;
    rec.YTDauer = sweeps != 1;
    rec.NoHardClick = [&] {
        device.CloseHardware();
        std::fputs("Hardware: Keine, Simulation\n", stderr);
    };
    rec.OnSampleKept = [&](int i) {
        std::fputs((rec.TextLine(i) + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
    long sweepsDone = 0;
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

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    ytswitch.SetStateOn(true);
    RunTicks(clock, timer, [&] { rec.yttimerTimer(); });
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
    std::fprintf(stderr, "kelvara-cli record: unbekannter Schreiber \"%s\"\n", which.c_str());
    Usage(stderr);
    return 2;
}

} // namespace kelvara::cli
