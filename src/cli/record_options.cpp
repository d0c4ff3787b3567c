#include "cli/record_options.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "cli/checked_output.h"
#include "cli/measurement_output.h"
#include "common/cp1252.h"
#include "hardware/detect.h"
#include "hardware/hardware_status_text.h"
#include "recorders/sweep.h"

namespace kelvara::cli {

bool ParseInt(const std::string& text, int min, int max, int& out) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || p != end || text.empty() || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseNumber(const std::string& text, double min, double max, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

int RefuseNumber(const char* command, const std::string& option, const char* value, long long min, long long max) {
    std::fprintf(stderr, "%s: %s %s: erlaubt sind %lld bis %lld\n", command, option.c_str(), value, min, max);
    return 2;

}

RecordOption IntOption(const std::string& command, const char* flag, int min, int max, int& out) {
    return {flag, [command, flag, min, max, &out](const char* value) {
                if (ParseInt(value, min, max, out)) return RecordOption::Taken::Yes;
                RefuseNumber(command.c_str(), flag, value, min, max);
                return RecordOption::Taken::Refused;
            }};
}

int ParseRecordArguments(const char* recorder, int argc, char** argv, const std::vector<RecordOption>& options,
                         void (*usage)(std::FILE*), bool& simulation) {
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        if (arg == "--simulation") {
            simulation = true;
            continue;
        }
        RecordOption::Taken taken = RecordOption::Taken::Invalid;
        for (const auto& o : options)
            if (arg == o.flag && value) taken = o.take(value);
        if (taken == RecordOption::Taken::Refused) return 2;
        if (taken == RecordOption::Taken::Invalid) {
            std::fprintf(stderr, "kelvara-cli record %s: ungültige Angabe \"%s\"\n", recorder, arg.c_str());
            usage(stderr);
            return 2;
        }
        ++i;
    }
    return -1;
}

const char* const TriggerUsage =
    "  --trigger COND Start erst bei der Auslösung: A>U, A<U, B>U, B<U (Eingang A\n"
    "                 oder B steigt über bzw. fällt unter U Volt, Komma oder Punkt)\n"
    "                 oder En (Eingang n, 0 bis 7, wechselt); die Zeit 0 ist die\n"
    "                 Auslösung\n"
    "  --pretrigger P Vorlauf: P Prozent (0 bis 50, Vorgabe 0) des Durchlaufs vor der\n"
    "                 Auslösung, mit negativen Zeiten\n"
    "  --max-seconds S nach S Sekunden abbrechen (Code 3), etwa wenn keine\n"
    "                 Auslösung kommt\n";

std::vector<RecordOption> TriggerOptions(const char* recorder, TriggerChoice& choice) {
    return {{"--trigger",
             [recorder, &choice](const char* value) {
                 // The widest range of any box; ApplyTrigger checks the one found.
                 const Result<Trigger> t = ParseTrigger(value, 255 / VoltageScale{}.CountsPerVolt);
                 if (!t) {
                     std::fprintf(stderr, "kelvara-cli record %s: ungültige Auslösung \"%s\": %s\n", recorder, value,
                                  t.reason());
                     return RecordOption::Taken::Refused;
                 }
                 choice.condition = value;
                 return RecordOption::Taken::Yes;
             }},
            IntOption(std::string("kelvara-cli record ") + recorder, "--pretrigger", 0, Trigger::MaxPretriggerPercent,
                      choice.pretriggerPercent),
            IntOption(std::string("kelvara-cli record ") + recorder, "--max-seconds", 1, 1 << 20, choice.maxSeconds)};
}

int ApplyTrigger(const char* recorder, const TriggerChoice& choice, const VoltageScale& scale, Sweep& rec) {
    rec.TriggerScale = &scale;
    if (choice.condition.empty()) return -1;
    const Result<Trigger> t = ParseTrigger(choice.condition, 255 / scale.CountsPerVolt);
    if (!t) {
        std::fprintf(stderr, "kelvara-cli record %s: ungültige Auslösung \"%s\": %s\n", recorder,
                     choice.condition.c_str(), t.reason());
        return 2;
    }
    rec.trigger = *t;
    rec.trigger.pretriggerPercent = choice.pretriggerPercent;
    return -1;
}

void FindBox(Device& device, VoltageScale& scale, bool simulation) {
    if (simulation) {
        std::fprintf(stderr, "%s\n", Cp1252ToUtf8(SimulationStatusText()).c_str());
        return;
    }
    if (const VoltageRange* range = KindInfo(DetectHardware(device)).scale) scale.CountsPerVolt = range->countsPerVolt;
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(SearchStatusLine(HardwareStatusText(device), device)).c_str());
}

void NoHardClick(Device& device) {
    device.CloseHardware();
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(SimulationStatusText()).c_str());
}

void WriteLine(const std::string& line) { WriteStandardLine(line); }

RecordSetup::RecordSetup(bool simulation) : numbers(UserNumberFormat()) {
    FindBox(device, scale, simulation);
}

int RecordSweeps(RecordSetup& s, Sweep& rec, int sweeps, MeasurementOutput& output,
                 std::function<MeasurementRow(int)> row, int maxSeconds) {
    int started = 0;
    s.startSwitch.onChange = [&](bool on) {
        if (on) {
            if (++started > 1 && output.TextLines()) WriteLine("");
            output.BeginSweep();
            // The last sweep asked for ends the run.
            rec.Dauer = sweeps == 0 || started < sweeps;
        }
        rec.SwitchChanged();
    };
    rec.NoHardClick = [&] { NoHardClick(s.device); };
    rec.OnSampleKept =
        KeptWriter(output, [&](int index) { return rec.TextLine(index, s.numbers); }, std::move(row));
    const uint32_t begun = s.clock.NowMs();
    bool outOfTime = false;
    const auto done = [&] {
        outOfTime = maxSeconds > 0 && s.clock.NowMs() - begun >= static_cast<uint32_t>(maxSeconds) * 1000u;
        return outOfTime || output.Failed();
    };
    s.startSwitch.SetStateOn(true);
    RunTicks(s.clock, s.timer, [&] { rec.Tick(); }, done);
    const bool waiting = rec.Armed();
    s.startSwitch.SetStateOn(false);
    if (output.Failed()) return output.Finish(0);
    if (outOfTime) {
        std::fprintf(stderr, "kelvara-cli record: nach %d s abgebrochen%s\n", maxSeconds,
                     waiting ? ", keine Auslösung" : "");
        return output.Finish(3);
    }
    return output.Finish(0);
}

} // namespace kelvara::cli
