/*
 * Holds what the recording commands share: parsing their arguments, choosing the source of the
 * inputs, setting a trigger and running sweeps. A trigger is read twice, first while parsing
 * against a default range and again in ApplyTrigger against the scale that RecordSetup settled.
 * RecordSweeps ties the recorder to the start switch, whose change handler counts the sweeps and
 * separates them in the output. It then drives the recorder by ticks until the sweeps are over,
 * time runs out, a write fails or the box is lost.
 */
#include "cli/record_options.h"

#include <cmath>
#include <cstdio>

#include "cli/checked_output.h"
#include "cli/measurement_output.h"
#include "cli/user_number_format.h"
#include "common/cp1252.h"
#include "hardware/detect.h"
#include "hardware/hardware_status_text.h"
#include "recorders/sweep.h"

namespace kelvara::cli {

namespace {

// "2" for whole seconds, else "1,5" in the user's separator.
std::string SecondsText(double seconds) {
    if (seconds == std::floor(seconds)) return std::to_string(static_cast<long long>(seconds));
    // Three decimals at first, then the loop drops trailing zeros: 1.5 becomes "1,500" and then
    // "1,5".
    std::string text = FormatFixed(seconds, 3, UserNumberFormat());
    while (text.back() == '0') text.pop_back();
    return text;
}

} // namespace

int ParseRecordArguments(const char* recorder, int argc, char** argv, std::vector<Option> options,
                         void (*usage)(std::FILE*), InputsChoice& inputs, std::function<Status()> finish) {
    options.push_back(Flag("--simulation", inputs.simulation));
    for (auto& o : inputs.experiment.Options()) options.push_back(std::move(o));
    const CommandLine line{
        .name = std::string("kelvara-cli record ") + recorder,
        .usage = usage,
        .options = std::move(options),
        .operand = {},
        .refuse = [](const std::string& word) { return "ungültige Angabe \"" + word + "\""; },
        .finish =
            [&inputs, finish = std::move(finish)] {
                // The experiment is checked before the command's own finish, which may be empty.
                if (Status whole = inputs.experiment.Check(); !whole) return whole;
                return finish ? finish() : Status::Ok();
            },
    };
    return ParseCommandLine(line, argc, argv);
}

const char* const TriggerUsage =
    "  --trigger COND Start erst bei der Auslösung: A>U, A<U, B>U, B<U (Eingang A\n"
    "                 oder B steigt über bzw. fällt unter U Volt, Komma oder Punkt)\n"
    "                 oder En (Eingang n, 0 bis 7, wechselt); die Zeit 0 ist die\n"
    "                 Auslösung. A+U, A-U, B+U, B-U sind dasselbe wie A>U, A<U,\n"
    "                 B>U, B<U und brauchen keine Anführungszeichen: ohne sie macht\n"
    "                 die Shell aus > und < eine Umleitung in eine Datei\n"
    "  --pretrigger P Vorlauf: P Prozent (0 bis 50, Vorgabe 0) des Durchlaufs vor der\n"
    "                 Auslösung, mit negativen Zeiten; nur mit --trigger\n"
    "  --max-seconds S nach S Sekunden abbrechen (Code 3), etwa wenn keine\n"
    "                 Auslösung kommt; auch 1,5; 0 wartet unbegrenzt (Vorgabe)\n";

std::vector<Option> TriggerOptions(TriggerChoice& choice) {
    return {Text("--trigger",
                 [&choice](const std::string& value) {
                     // The widest range of any box; ApplyTrigger checks the one found.
                     const Result<Trigger> t = ParseTrigger(value, 255 / VoltageScale{}.CountsPerVolt);
                     if (!t) return Status::Failed("ungültige Auslösung \"" + value + "\": " + t.message());
                     // Only the text is kept, since the range that counts is not known until the
                     // box is.
                     choice.condition = value;
                     return Status::Ok();
                 }),
            WholeNumber("--pretrigger", 0, Trigger::MaxPretriggerPercent, choice.pretriggerPercent),
            DecimalNumber("--max-seconds", 0, 1 << 20, choice.maxSeconds)};
}

Status TriggerChoice::Check() const {
    // The default of -1 tells a missing option from --pretrigger 0, which is refused too when
    // there is no trigger.
    if (pretriggerPercent >= 0 && condition.empty())
        return Status::Failed("--pretrigger " + std::to_string(pretriggerPercent) +
                              ": ein Vorlauf braucht eine Auslösung (--trigger)");
    return Status::Ok();
}

int ApplyTrigger(const char* recorder, const TriggerChoice& choice, const VoltageScale& scale, Sweep& rec) {
    // The recorder keeps the address, so scale must live as long as rec uses it.
    rec.TriggerScale = &scale;
    if (choice.condition.empty()) return -1;
    // The highest voltage is that of count 255: at 51 counts per volt, 255 / 51 = 5 V.
    const Result<Trigger> t = ParseTrigger(choice.condition, 255 / scale.CountsPerVolt);
    if (!t) {
        std::fprintf(stderr, "kelvara-cli record %s: ungültige Auslösung \"%s\": %s\n", recorder,
                     choice.condition.c_str(), t.reason());
        return 2;
    }
    rec.trigger = *t;
    // Comes after the assignment above, which replaces the whole trigger; a pretrigger that was
    // not given counts as 0.
    rec.trigger.pretriggerPercent = choice.pretriggerPercent < 0 ? 0 : choice.pretriggerPercent;
    return -1;
}

void FindBox(Device& device, VoltageScale& scale, bool simulation) {
    if (simulation) {
        std::fprintf(stderr, "%s\n", Cp1252ToUtf8(SimulationStatusText()).c_str());
        return;
    }
    // A kind without a range of its own leaves the scale as it was.
    if (const VoltageRange* range = KindInfo(DetectHardware(device)).scale) scale.CountsPerVolt = range->countsPerVolt;
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(SearchStatusLine(HardwareStatusText(device), device)).c_str());
}

void NoHardClick(Device& device) {
    device.CloseHardware();
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(SimulationStatusText()).c_str());
}

void WriteLine(const std::string& line) { WriteStandardLine(line); }

RecordSetup::RecordSetup(const InputsChoice& inputs) : numbers(UserNumberFormat()) {
    // A chosen experiment takes precedence: --simulation is not looked at here then.
    if (!inputs.experiment.Chosen()) {
        FindBox(device, scale, inputs.simulation);
        return;
    }
    // The experiment plays the box: no search, and its line in place of the box's.
    StartExperiment(experiment, inputs.experiment, scale.CountsPerVolt);
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(HardwareStatusText(device)).c_str());
}

int RecordSweeps(RecordSetup& s, Sweep& rec, int sweeps, MeasurementOutput& output,
                 std::function<MeasurementRow(int)> row, double maxSeconds, std::function<void(int)> alsoKept) {
    int started = 0;
    // Counts the starts to decide whether another sweep follows: with sweeps = 2, Dauer is true at
    // the first start (1 < 2) and false at the second; with 0 it stays true.
    s.startSwitch.onChange = [&](bool on) {
        if (on) {
            if (++started > 1) s.served.Publish(output);
            if (started > 1 && output.TextLines()) WriteLine("");
            output.BeginSweep();
            // The last sweep asked for ends the run.
            rec.Dauer = sweeps == 0 || started < sweeps;
        }
        // Called for off as well as on, and after Dauer is set so that the recorder sees the new
        // value.
        rec.SwitchChanged();
    };
    rec.NoHardClick = [&] {
        NoHardClick(s.device);
        output.BoxLost(LossTime(rec.SweepClock(true), s.numbers));
    };
    auto writeKept = KeptWriter(output, [&](int index) { return rec.TextLine(index, s.numbers); }, std::move(row));
    rec.OnSampleKept = [writeKept, alsoKept](int index) {
        writeKept(index);
        if (alsoKept) alsoKept(index);
    };
    const uint32_t begun = s.clock.NowMs();
    bool outOfTime = false;
    const auto done = [&] {
        // Rounded up, so a limit under a millisecond still waits for one; the option's largest,
        // 1048576 s, is 1048576000 ms and fits in 32 bits.
        outOfTime = maxSeconds > 0 && s.clock.NowMs() - begun >= static_cast<uint32_t>(std::ceil(maxSeconds * 1000));
        return outOfTime || output.Failed() || output.Lost();
    };
    s.startSwitch.SetStateOn(true);
    RunTicks(s.clock, s.timer, [&] { rec.Tick(); }, done);
    // Read before the switch goes off, because that calls SwitchChanged, which may change the
    // armed state.
    const bool waiting = rec.Armed();
    s.startSwitch.SetStateOn(false);
    const bool failed = output.Failed();
    if (outOfTime && !failed)
        std::fprintf(stderr, "kelvara-cli record: nach %s s abgebrochen%s\n", SecondsText(maxSeconds).c_str(),
                     waiting ? ", keine Auslösung" : "");
    s.served.Publish(output);
    if (!failed) s.served.Linger();
    // A failed write outranks the time limit, so 3 is passed only when the output held.
    return output.Finish(outOfTime && !failed ? 3 : 0);
}

} // namespace kelvara::cli
