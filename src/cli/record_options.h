#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/tick_loop.h"
#include "hardware/device.h"
#include "common/clock.h"
#include "recorders/diagram.h"
#include "recorders/measurement_file.h"
#include "recorders/voltage_scale.h"

namespace kelvara {
class Sweep;
}

namespace kelvara::cli {

class MeasurementOutput;

// A whole decimal number within [min, max]; false for anything else.
bool ParseInt(const std::string& text, int min, int max, int& out);

// An option of a record command that takes a value.
struct RecordOption {
    enum class Taken { Yes, Invalid, Refused }; // Refused: the option has told why itself
    const char* flag;
    std::function<Taken(const char* value)> take;
};

// An option whose value is a whole number within [min, max].
RecordOption IntOption(const char* flag, int min, int max, int& out);

// The arguments after the recorder's name: --help (or -h), --simulation and the options
// given. Returns -1 when the recording is to go ahead, else the exit code: 0 after the
// help, 2 for anything not understood (the reason and the help on standard error).
int ParseRecordArguments(const char* recorder, int argc, char** argv, const std::vector<RecordOption>& options,
                         void (*usage)(std::FILE* out), bool& simulation);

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
    explicit RecordSetup(bool simulation);
    SteadyClock clock;
    Device device{clock};
    VoltageScale scale;
    TDiagram diagram;
    TickTimer timer;
    FlagSwitch startSwitch;
};

// Records sweeps one after the other until the number asked for has ended (0: until
// interrupted), as "Dauer" does in the window, each kept sample written at once as its
// text line, one empty line between two sweeps, and as row(index) into the output's
// file, one block per sweep. Returns the exit code.
int RecordSweeps(RecordSetup& setup, Sweep& recorder, int sweeps, MeasurementOutput& output,
                 std::function<MeasurementRow(int index)> row);

} // namespace kelvara::cli
