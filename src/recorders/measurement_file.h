#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "common/result.h"

namespace kelvara {

// A recording as it leaves the program in a file, the same for all three recorders:
// UTF-8 text with CR LF, comment lines beginning with '#', one line of column names,
// then one line per kept sample; further sweeps follow as blocks of their own.
enum class RecorderKind { Yt, Xy, Bit };

// "TY-Schreiber", "XY-Schreiber", "Bit-Schreiber": the names of the pages.
const char* RecorderName(RecorderKind kind);

struct MeasurementHeader {
    RecorderKind Recorder = RecorderKind::Yt;
    std::string Start;    // ISO 8601 with the UTC offset; may be empty
    std::string Hardware; // the status line without "Hardware: ", UTF-8; may be empty
    int TimeBaseEntry = 3; // Y-t and bit
    int Channel = 2;       // Y-t: the entries of ytchannel, 2 = both
    int SpeedEntry = 1;    // X-Y: the entries of xytime
    // The values of `# Anpassung:` lines, the fits shown over the chart (UTF-8); what
    // they say is the fits' business, a reader that does not know them skips them.
    std::vector<std::string> Fits;
};

// One kept sample: seconds and volts as the recorders show them, or the input byte.
struct MeasurementRow {
    double Seconds = 0; // Y-t and bit
    double A = 0, B = 0; // Y-t (the channels shown) and X-Y
    int Inputs = 0;      // bit
};

struct MeasurementBlock {
    bool Reference = false; // a comparison sweep, not a recording of its own
    std::vector<MeasurementRow> Rows;
    // Where the rows came from when it is not the header's hardware: after the box was
    // lost, "Keine, Simulation (Box verloren bei 0,916 s)". Empty: the header's.
    std::string Hardware = {};
};

struct Measurement {
    MeasurementHeader Header;
    std::vector<MeasurementBlock> Blocks;
};

// Writes a measurement as it is taken: the header at once, then each row as a complete
// line, flushed, so that whatever stops the recording leaves a file whole up to its last
// line. The field separator follows the decimal separator as spreadsheets expect it:
// ';' beside a decimal comma, ',' beside a decimal point.
class MeasurementWriter {
public:
    MeasurementWriter(std::ostream& out, const MeasurementHeader& header, char decimalSeparator);

    // Starts the next block; the first row of a writer without one starts a plain block.
    void BeginBlock(bool reference = false);
    void Row(const MeasurementRow& row);
    // The rows from here on come from other hardware (the simulation after a lost box):
    // an empty line and "# Hardware: ..." start a block of their own, so that no reader
    // takes them for the box's.
    void HardwareChanged(const std::string& hardware);
    // A line "# text" that readers pass over.
    void Comment(const std::string& text);

    bool Good() const { return out.good(); }

private:
    void Line(const std::string& text, const std::string& more = {});

    std::ostream& out;
    MeasurementHeader header;
    char decimal;
    char field;
    int blocks = 0;
};

// The whole file of a measurement; an empty block list gives the header alone.
std::string MeasurementText(const Measurement& m, char decimalSeparator);

// The measurement a file holds, or the line that stopped the reading and why, in German
// and UTF-8: "Zeile 5: keine Zahl". Reads both field separators and both decimal marks. A last line without its line end
// is taken only when it is complete; a sweep with more rows than the recorder holds, an
// unknown recorder or setting, or a value that does not parse is an error.
Result<Measurement> ReadMeasurement(const std::string& bytes);

// The most rows one block of the recorder can hold.
int MaxRows(const MeasurementHeader& header);

// The local time as ISO 8601 with the UTC offset, as the header's start time.
std::string LocalIsoTime(long long secondsSinceEpoch);

} // namespace kelvara
