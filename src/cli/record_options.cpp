#include "cli/record_options.h"

#include <charconv>
#include <clocale>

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

RecordOption IntOption(const char* flag, int min, int max, int& out) {
    return {flag, [min, max, &out](const char* value) {
                return ParseInt(value, min, max, out) ? RecordOption::Taken::Yes : RecordOption::Taken::Invalid;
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

void FindBox(Device& device, VoltageScale& scale, bool simulation) {
    if (simulation) {
        std::fputs("Hardware: Keine, Simulation\n", stderr);
        return;
    }
    if (DetectHardware(device) == hkZelle) scale.CountsPerVolt = 102.0;
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(HardwareStatusText(device)).c_str());
}

void NoHardClick(Device& device) {
    device.CloseHardware();
    std::fputs("Hardware: Keine, Simulation\n", stderr);
}

void WriteLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

RecordSetup::RecordSetup(bool simulation) {
    std::setlocale(LC_ALL, "");
    FindBox(device, scale, simulation);
}

int RecordSweeps(RecordSetup& s, Sweep& rec, int sweeps, MeasurementOutput& output,
                 std::function<MeasurementRow(int)> row) {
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
    rec.OnSampleKept = KeptWriter(output, [&](int index) { return rec.TextLine(index); }, std::move(row));
    s.startSwitch.SetStateOn(true);
    RunTicks(s.clock, s.timer, [&] { rec.Tick(); }, [] { return false; });
    s.startSwitch.SetStateOn(false);
    return 0;
}

} // namespace kelvara::cli
