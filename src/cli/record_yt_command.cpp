/*
 * Records one or both analog inputs over time, in volts. Parsing fills local choices and ends the
 * command there on help or a mistake; then RecordSetup prepares the inputs, the recorder gets its
 * time base, channel and trigger, and output and class view are opened. RecordSweeps does the
 * recording and its result is the exit code. The order matters: the trigger needs the scale that
 * setup settles, and the header is taken from the recorder once it is configured.
 */
#include <cstdio>
#include <string>

#include "cli/measurement_output.h"
#include "cli/record_commands.h"
#include "cli/record_options.h"
#include "recorders/recorder_measurement.h"
#include "recorders/time_base.h"
#include "recorders/yt_recorder.h"

namespace kelvara::cli {

namespace {

void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli record yt [--time-base E] [--channel A|B|AB] [--sweeps K]\n"
        "                          [--trigger COND [--pretrigger P]] [--max-seconds S]\n"
        "                          [--output DATEI|-] [--stop-on-loss]\n"
        "                          [--serve PORT [--bind ADRESSE]] [--simulation]\n"
        "                          [--versuch NAME [--param NAME=WERT]...]\n"
        "\n"
        "Zeichnet die Analogeingänge auf wie der TY-Schreiber und schreibt jede behaltene\n"
        "Messung sofort als Zeile: Zeit in Sekunden, TAB, Spannung(en) in Volt.\n"
        "\n"
        "  --time-base E  Zeitbasis, Eintrag 0 bis 22 (Vorgabe 3, \" 10 Sekunden\")\n"
        "  --channel C    A, B oder AB (Vorgabe AB)\n"
        "  --sweeps K     Anzahl der Durchläufe (Vorgabe 1; 0 = bis zum Abbruch mit\n"
        "                 Strg+C); zwischen zwei Durchläufen steht eine leere Zeile\n",
        out);
    std::fputs(OutputUsage, out);
    std::fputs(TriggerUsage, out);
    std::fputs(ServeUsage, out);
    std::fputs(
        "  --simulation   die Hardware nicht suchen, simulierte Eingänge verwenden\n",
        out);
    PrintExperimentUsage(out, 17);
    std::fputs("\nZeitbasen:\n", out);
    // Prints the table itself, so the index in front is the value to give to --time-base.
    for (int e = 0; e < TimeBaseCount; ++e) {
        const TimeBase& t = TimeBaseTable[static_cast<size_t>(e)];
        std::fprintf(out, "  %2d %-14s %5d Messungen, alle %d ms\n", e, t.Text, t.Capacity, t.IntervalMs());
    }
    std::fputs(RecordExitCodes, out);
}

// The names are matched exactly, so "a" or "BA" is refused; on refusal channel keeps its value.
Option ChannelOption(int& channel) {
    return Text(
        "--channel",
        [&channel](const std::string& c) {
            if (c == "A") channel = YtRecorder::ChannelA;
            else if (c == "B") channel = YtRecorder::ChannelB;
            else if (c == "AB") channel = YtRecorder::ChannelAB;
            else return Status::Failed("unbekannter Kanal \"" + c + "\" (A, B oder AB)");
            return Status::Ok();
        },
        "A, B und AB");
}

} // namespace

int RecordYtCommand(int argc, char** argv) {
    // Used when the option is missing; the help text repeats the 3 and has to be changed along
    // with it.
    int entry = 3;
    int sweeps = 1;
    int channel = YtRecorder::ChannelAB;
    InputsChoice inputs;
    TriggerChoice trigger;
    ServeChoice serve;
    // Declared before setup and rec, so it is destroyed after them; the handlers that RecordSweeps
    // installs refer to it.
    MeasurementOutput output;
    std::vector<Option> options = {WholeNumber("--time-base", 0, TimeBaseCount - 1, entry), ChannelOption(channel),
                                   WholeNumber("--sweeps", 0, kMaxSweeps, sweeps), OutputOption(output),
                                   StopOnLossOption(output)};
    for (auto& o : TriggerOptions(trigger)) options.push_back(std::move(o));
    for (auto& o : ServeOptions(serve)) options.push_back(std::move(o));
    // Passed as finish, the lambda runs once all options are taken, so their order on the command
    // line does not matter.
    const int parsed = ParseRecordArguments("yt", argc, argv, std::move(options), Usage, inputs, [&] {
        if (const Status t = trigger.Check(); !t) return t;
        return serve.Check();
    });
    if (parsed >= 0) return parsed;

    RecordSetup setup(inputs);
    YtRecorder::ApplyLayout(setup.diagram);
    YtRecorder rec(setup.device, setup.clock, setup.scale, setup.diagram, setup.timer, setup.startSwitch);
    rec.TimeytChange(entry);
    rec.ytchannel = channel;
    // A condition that passed the parsing can still be refused here, if the box's range is smaller
    // than the default one.
    if (const int refused = ApplyTrigger("yt", trigger, setup.scale, rec); refused >= 0) return refused;
    output.KeepText = serve.port >= 0;
    if (!output.Open(HeaderOf(rec), setup.device, setup.numbers)) return 2;
    if (!setup.served.Start(serve, "kelvara-cli record yt", setup.device, setup.scale)) return 2;
    return RecordSweeps(setup, rec, sweeps, output, [&](int i) { return RowOf(rec, setup.scale, i); },
                        trigger.maxSeconds, setup.served.Feed(rec, setup.diagram));
}

} // namespace kelvara::cli
