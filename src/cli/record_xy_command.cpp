/*
 * Records input B over input A point by point until enough points are kept. It does not go through
 * RecordSweeps: it connects the start switch, the fallback for a lost box and the writers to the
 * recorder itself, then drives xytimerTimer by ticks. All of this must be connected and the output
 * open before the switch is turned on, because that starts the recorder. Afterwards the
 * measurement is published, and the class view stays up unless a write failed.
 */
#include <cstdio>

#include "cli/measurement_output.h"
#include "cli/record_commands.h"
#include "cli/record_options.h"
#include "recorders/recorder_measurement.h"
#include "recorders/xy_recorder.h"

namespace kelvara::cli {

namespace {

void Usage(std::FILE* out) {
    std::fputs("Aufruf: kelvara-cli record xy [--speed S] [--points N] [--output DATEI|-]\n"
               "                          [--stop-on-loss] [--serve PORT [--bind ADRESSE]]\n"
               "                          [--simulation]\n"
               "                          [--versuch NAME [--param NAME=WERT]...]\n"
               "\n"
               "Zeichnet Eingang B über Eingang A auf, wie der XY-Schreiber, und schreibt\n"
               "jeden neuen Punkt sofort als Zeile \"U1 TAB U2\" (Volt).\n"
               "\n"
               "  --speed S      0 Sehr Schnell (10 ms), 1 Schnell (100 ms, Vorgabe),\n"
               "                 2 Mittel (1 s), 3 Langsam (5 s), 4 Sehr Langsam (60 s)\n"
               "  --points N     nach N Punkten aufhören, 1 bis 8190 (Vorgabe 8190)\n",
               out);
    std::fputs(OutputUsage, out);
    std::fputs("  --simulation   keine Hardware suchen, simulierte Eingänge\n", out);
    std::fputs(ServeUsage, out);
    PrintExperimentUsage(out, 17);
    std::fputs(RecordExitCodes, out);
}

} // namespace

int RecordXyCommand(int argc, char** argv) {
    int speed = 1;
    // Default and upper bound are the same, one below the recorder's limit.
    int points = XyRecorder::XyCountLimit - 1;
    InputsChoice inputs;
    ServeChoice serve;
    MeasurementOutput output;
    std::vector<Option> options = {WholeNumber("--speed", 0, 4, speed),
                                   WholeNumber("--points", 1, XyRecorder::XyCountLimit - 1, points), OutputOption(output),
                                   StopOnLossOption(output)};
    for (auto& o : ServeOptions(serve)) options.push_back(std::move(o));
    const int parsed =
        ParseRecordArguments("xy", argc, argv, std::move(options), Usage, inputs, [&] { return serve.Check(); });
    if (parsed >= 0) return parsed;

    RecordSetup setup(inputs);
    XyRecorder::ApplyLayout(setup.diagram);
    XyRecorder rec(setup.device, setup.scale, setup.diagram, setup.timer, setup.startSwitch, setup.numbers);
    // Switching off needs no call to the recorder; the loop below sees it through StateOn.
    setup.startSwitch.onChange = [&](bool on) {
        if (on) rec.xyswitchOn();
    };
    rec.NoHardClick = [&] {
        NoHardClick(setup.device);
        // Reports the loss by points rather than time: "nach 1 Punkt", but "nach 2 Punkten".
        output.BoxLost("nach " + std::to_string(rec.XyCount) + (rec.XyCount == 1 ? " Punkt" : " Punkten"));
    };
    // Set before HeaderOf(rec) is taken, so that the header can reflect it.
    rec.xytimeChange(speed);
    output.KeepText = serve.port >= 0;
    if (!output.Open(HeaderOf(rec), setup.device, setup.numbers)) return 2;
    if (!setup.served.Start(serve, "kelvara-cli record xy", setup.device, setup.scale)) return 2;
    auto writeKept = KeptWriter(
        output, [&](int index) { return rec.TextLine(index, setup.numbers); }, [&](int i) { return RowOf(rec, setup.scale, i); });
    // The feed is made once and kept in the handler; it may be empty, hence the test before the
    // call.
    rec.OnPointKept = [writeKept, view = setup.served.Feed(rec, setup.diagram)](int index) {
        writeKept(index);
        if (view) view(index);
    };
    setup.startSwitch.SetStateOn(true);
    // Any one of these ends the run: switch off, points reached, failed write or lost box.
    RunTicks(
        setup.clock, setup.timer, [&] { rec.xytimerTimer(); },
        [&] { return !setup.startSwitch.StateOn() || rec.XyCount >= points || output.Failed() || output.Lost(); });
    setup.served.Publish(output);
    if (!output.Failed()) setup.served.Linger();
    return output.Finish(0);
}

} // namespace kelvara::cli
