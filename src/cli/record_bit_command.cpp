/*
 * Records the digital input byte over time and writes each kept sample as a line of text. The
 * arguments fill local choices first; only when they hold up does RecordSetup look for the box or
 * start the simulation or experiment. The recorder is then given its time base and trigger, the
 * output and the class view are opened, and RecordSweeps runs it to the end and supplies the exit
 * code.
 */
#include <cstdio>

#include "cli/measurement_output.h"
#include "cli/record_commands.h"
#include "cli/record_options.h"
#include "recorders/bit_recorder.h"
#include "recorders/recorder_measurement.h"
#include "recorders/time_base.h"

namespace kelvara::cli {

namespace {

void Usage(std::FILE* out) {
    std::fputs("Aufruf: kelvara-cli record bit [--time-base E] [--sweeps K]\n"
               "                           [--trigger COND [--pretrigger P]] [--max-seconds S]\n"
               "                           [--output DATEI|-] [--stop-on-loss]\n"
               "                           [--serve PORT [--bind ADRESSE]] [--simulation]\n"
               "                           [--versuch NAME [--param NAME=WERT]...]\n"
               "\n"
               "Zeichnet die acht digitalen Eingänge auf, wie der Bit-Schreiber, und schreibt\n"
               "jeden Messwert sofort als Zeile \"Zeit TAB Eingangsbyte\".\n"
               "\n"
               "  --time-base E  Zeitbasis 0 bis 22 (Vorgabe 3):\n",
               out);
    // Lists the table itself, so the numbers shown are the indexes that --time-base accepts.
    for (int e = 0; e < TimeBaseCount; ++e) std::fprintf(out, "                   %2d %s\n", e, TimeBaseTable[e].Text);
    std::fputs("  --sweeps K     K Durchläufe nacheinander, wie mit \"Dauer\" (Vorgabe 1;\n"
               "                 0 = bis zum Abbruch mit Strg+C); zwischen zwei Durchläufen\n"
               "                 steht eine leere Zeile\n",
               out);
    std::fputs(OutputUsage, out);
    std::fputs(TriggerUsage, out);
    std::fputs(ServeUsage, out);
    std::fputs("  --simulation   keine Hardware suchen, simulierte Eingänge\n", out);
    PrintExperimentUsage(out, 17);
    std::fputs(RecordExitCodes, out);
}

} // namespace

int RecordBitCommand(int argc, char** argv) {
    int entry = 3;
    int sweeps = 1;
    InputsChoice inputs;
    TriggerChoice trigger;
    ServeChoice serve;
    MeasurementOutput output;
    // The options write straight into these locals, so the locals must outlive the parsing.
    std::vector<Option> options = {WholeNumber("--time-base", 0, TimeBaseCount - 1, entry),
                                   WholeNumber("--sweeps", 0, kMaxSweeps, sweeps), OutputOption(output),
                                   StopOnLossOption(output)};
    for (auto& o : TriggerOptions(trigger)) options.push_back(std::move(o));
    for (auto& o : ServeOptions(serve)) options.push_back(std::move(o));
    const int parsed = ParseRecordArguments("bit", argc, argv, std::move(options), Usage, inputs, [&] {
        // The first failed check is the one reported, the trigger's before the class view's.
        if (const Status t = trigger.Check(); !t) return t;
        return serve.Check();
    });
    if (parsed >= 0) return parsed;

    RecordSetup setup(inputs); // the bit recorder uses the voltage scale only for a trigger
    BitRecorder::ApplyLayout(setup.diagram);
    BitRecorder rec(setup.device, setup.clock, setup.diagram, setup.timer, setup.startSwitch);
    rec.timeddChange(entry);
    // Needs the scale that RecordSetup may have changed for the box found, so it cannot move ahead
    // of setup.
    if (const int refused = ApplyTrigger("bit", trigger, setup.scale, rec); refused >= 0) return refused;
    // Set before Open; a port of zero or more stands for a class view, which offers the
    // measurement as a download.
    output.KeepText = serve.port >= 0;
    if (!output.Open(HeaderOf(rec), setup.device, setup.numbers)) return 2;
    if (!setup.served.Start(serve, "kelvara-cli record bit", setup.device, setup.scale)) return 2;
    return RecordSweeps(setup, rec, sweeps, output, [&](int i) { return RowOf(rec, i); }, trigger.maxSeconds,
                        setup.served.Feed(rec, setup.diagram));
}

} // namespace kelvara::cli
