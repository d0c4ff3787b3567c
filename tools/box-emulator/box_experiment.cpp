/*
 * Couples an emulated box to a simulated experiment. FromOptions builds the pair from the command
 * line; after that the box's outputs are passed into the model, and Show copies the model's inputs
 * back out. Each of these calls carries the time of the one clock that also gave the experiment
 * its start. Text is UTF-8 on the command line and the terminal but Windows-1252 in the experiment
 * code, so it is converted on the way in and out.
 */
#include "tools/box-emulator/box_experiment.h"

#include "common/cp1252.h"
#include "experiments/catalogue.h"

namespace kelvara::box {

namespace {

void PrintBreach(const std::string& line) {
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(line).c_str());
    std::fflush(stderr);
}

} // namespace

// Null has two meanings, told apart by `refused`: false when no experiment was asked for, true
// when the options were turned down and the reason is already printed.
std::unique_ptr<BoxExperiment> BoxExperiment::FromOptions(const Options& options, double countsPerVolt,
                                                          bool& refused) {
    refused = false;
    const auto it = options.find("versuch");
    if (it == options.end()) {
        // Parameters without an experiment are refused, not ignored: "--param X=1" alone sets
        // `refused`.
        if (options.params.empty()) return nullptr;
        std::fputs("kelvara-box: --param gilt nur mit --versuch NAME (siehe --help)\n", stderr);
        refused = true;
        return nullptr;
    }
    std::vector<std::string> params;
    for (const auto& p : options.params) params.push_back(Utf8ToCp1252(p));
    const auto choice = experiments::ChooseExperiment(Utf8ToCp1252(it->second), params);
    if (!choice) {
        std::fprintf(stderr, "kelvara-box: %s\n", Cp1252ToUtf8(choice.message()).c_str());
        refused = true;
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<BoxExperiment>(new BoxExperiment(*choice, countsPerVolt));
}

// The member `clock` must stay declared before `experiment`: members are built in that order, and
// the start time is read from it here.
BoxExperiment::BoxExperiment(const experiments::Settings& settings, double countsPerVolt)
    : experiment(settings, clock.NowMs(), countsPerVolt, PrintBreach) {}

// The clock is read once, so that all inputs belong to the same moment. The model counts analog
// channels from 1, the array from 0: channel 4 lands in analog[3].
void BoxExperiment::Show(BoxInputs& inputs) {
    const uint32_t now = clock.NowMs();
    for (int c = 0; c < 4; ++c) inputs.analog[c] = experiment.AnalogInput(c + 1, now);
    inputs.inputs = experiment.DigitalInputs(now);
    inputs.startPressed = experiment.StartButton(now) ? 1 : 0;
    inputs.controlPort = experiment.ControlPortIn(now) ? 1 : 0;
}

void BoxExperiment::Advance() { experiment.AdvanceTo(clock.NowMs()); }

void BoxExperiment::Outputs(int value) { experiment.DigitalOutputs(value, clock.NowMs()); }

void BoxExperiment::AnalogOutput(int channel, int value) { experiment.AnalogOutput(channel, value, clock.NowMs()); }

void BoxExperiment::ControlPort(int value) { experiment.ControlPortOut(value, clock.NowMs()); }

void ExperimentUsage(std::FILE* out) {
    std::fputs("\n"
               "  --versuch NAME [--param NAME=WERT]...\n"
               "               statt fester Eingänge ein Versuch ohne Box hinter der Box\n"
               "               (jede Art, auch compulab-usb): was das Programm ausgibt,\n"
               "               treibt das Modell, die Eingänge zeigen, was es misst, in\n"
               "               Zählwerten der Box. Verstöße gegen die Regeln des Versuchs\n"
               "               (\"Fehler bei 12,34 s: ...\") stehen auf der Standardfehler-\n"
               "               ausgabe; die Befehle analog, inputs, start und port gelten\n"
               "               dann nicht. Versuche und Parameter: kelvara-cli versuche.\n",
               out);
    // The names come from the catalogue itself, so the help follows its entries. Padding to 11
    // columns lines up the titles: a five-letter name gets six spaces.
    for (const experiments::ExperimentKind* kind : experiments::Experiments())
        std::fprintf(out, "               %-11s%s\n", kind->name, Cp1252ToUtf8(kind->title).c_str());
}

} // namespace kelvara::box
