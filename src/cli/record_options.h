#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/class_view_serve.h"
#include "cli/experiment_options.h"
#include "cli/option_parser.h"
#include "cli/tick_loop.h"
#include "cli/user_number_format.h"
#include "hardware/device.h"
#include "common/clock.h"
#include "common/number_format.h"
#include "recorders/diagram.h"
#include "recorders/measurement_file.h"
#include "recorders/voltage_scale.h"

namespace kelvara {
class Sweep;
}

namespace kelvara::cli {

// The most sweeps a recording command is asked for (0 is "until Ctrl+C").
inline constexpr int kMaxSweeps = 1 << 30;
class MeasurementOutput;

// Where a recording's inputs come from: the box searched for, the simulation
// (--simulation) or an experiment (--versuch, --param).
struct InputsChoice {
    bool simulation = false;
    ExperimentOptions experiment;
};

// The arguments after the recorder's name: --help (or -h), --simulation, --versuch,
// --param and the options given. Returns -1 when the recording is to go ahead, else the
// exit code: 0 after the help, 2 for anything not understood (the reason and the help on
// standard error). finish checks the options as a whole once all are taken.
int ParseRecordArguments(const char* recorder, int argc, char** argv, std::vector<Option> options,
                         void (*usage)(std::FILE* out), InputsChoice& inputs, std::function<Status()> finish = {});

// --trigger COND, --pretrigger P and --max-seconds S of the recorders that sweep.
struct TriggerChoice {
    std::string condition; // empty: the sweep starts at once
    int pretriggerPercent = -1; // -1: not given
    double maxSeconds = 0; // 0: no limit
    // A pretrigger is a share of the sweep before a trigger: it needs one.
    Status Check() const;
};
std::vector<Option> TriggerOptions(TriggerChoice& choice);
// Their lines of the help.
extern const char* const TriggerUsage;

// Sets the recorder's trigger for the box's range once it is known. Returns -1 when the
// recording is to go ahead, else 2 after one line on standard error.
int ApplyTrigger(const char* recorder, const TriggerChoice& choice, const VoltageScale& scale, Sweep& sweep);

// Without --simulation the box is searched for as at the window's start; a Zelle box
// changes the voltage scale. The status line the window would show goes to standard error.
void FindBox(Device& device, VoltageScale& scale, bool simulation);

// The fallback of a recorder whose reading fails: simulation from now on.
void NoHardClick(Device& device);

// One line of a text copy, written and flushed at once.
void WriteLine(const std::string& line);

// What every record command sets up around its recorder: the user's locale for the
// numbers, as the window copies them, the box (or the simulation), a chart that is
// never shown, the sleeping timer and a start switch without a window.
struct RecordSetup {
    explicit RecordSetup(const InputsChoice& inputs);
    NumberFormat numbers; // the user's, as the window copies
    SteadyClock clock;
    Device device{clock};
    experiments::DeviceExperiment experiment{device};
    VoltageScale scale;
    TDiagram diagram;
    TickTimer timer;
    FlagSwitch startSwitch;
    ServedRecording served; // the class view, with --serve
};

// Records sweeps one after the other until the number asked for has ended (0: until
// interrupted), as "Dauer" does in the window, each kept sample written at once as its
// text line, one empty line between two sweeps, and as row(index) into the output's
// file, one block per sweep. Returns the exit code: 3 when maxSeconds (0: none) ran
// out before the sweeps had ended.
// alsoKept (when given) is told of each kept sample too; with the class view the
// measurement so far is its download after each sweep, and the page stays afterwards
// until interrupted.
int RecordSweeps(RecordSetup& setup, Sweep& recorder, int sweeps, MeasurementOutput& output,
                 std::function<MeasurementRow(int index)> row, double maxSeconds = 0,
                 std::function<void(int index)> alsoKept = {});

} // namespace kelvara::cli
