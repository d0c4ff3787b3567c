// Arbitrary recordings written through a destination that fails at an arbitrary byte, as
// a full disk, a file-size limit or a closed pipe does. What is left must be the text an
// unfailing write gives, cut after a whole line, and either empty or a measurement the
// reader takes, with the blocks and rows written before the fault; the count of lines
// the writer reports is the count the destination holds.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "common/line_output.h"
#include "doubles/faulty_sink.h"
#include "recorders/measurement_file.h"

namespace {

using namespace kelvara;

// The input, one byte at a time; zeros once it is used up.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    unsigned Next() { return at < size ? data[at++] : 0u; }
    unsigned Next16() { return Next() | Next() << 8; }
};

struct Step {
    bool block = false; // BeginBlock, else a row
    bool reference = false;
    MeasurementRow row;
};

// Writes the header and the steps through the sink; the writer's stream as the command line uses it.
int64_t Write(ByteSink& sink, const MeasurementHeader& header, char decimal, const std::vector<Step>& steps,
              bool& closed) {
    LineOutput lines(sink);
    LineStreamBuffer buffer(lines);
    std::ostream stream(&buffer);
    MeasurementWriter writer(stream, header, decimal);
    for (const Step& s : steps) {
        if (!writer.Good()) break;
        if (s.block) writer.BeginBlock(s.reference);
        else writer.Row(s.row);
    }
    stream.flush();
    closed = lines.Close();
    return lines.Lines();
}

bool SameRows(const MeasurementBlock& a, const MeasurementBlock& b, bool prefix) {
    if (a.Reference != b.Reference) return false;
    if (prefix ? a.Rows.size() > b.Rows.size() : a.Rows.size() != b.Rows.size()) return false;
    for (size_t i = 0; i < a.Rows.size(); ++i) {
        const MeasurementRow &x = a.Rows[i], &y = b.Rows[i];
        if (x.Seconds != y.Seconds || x.A != y.A || x.B != y.B || x.Inputs != y.Inputs) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in{data, size};
    MeasurementHeader header;
    header.Recorder = static_cast<RecorderKind>(in.Next() % 3);
    header.Channel = static_cast<int>(in.Next() % 3);
    header.TimeBaseEntry = static_cast<int>(in.Next() % 23);
    header.SpeedEntry = static_cast<int>(in.Next() % 5);
    header.Hardware = in.Next() % 2 ? "Keine, Simulation" : "SIOS an Com1.";
    header.Start = "2027-01-01T12:00:00+01:00";
    const char decimal = in.Next() % 2 ? ',' : '.';
    test::FaultySink faulty;
    faulty.failAt = in.Next16();
    static const int errors[] = {ENOSPC, EFBIG, EPIPE, EIO};
    faulty.error = errors[in.Next() % 4];
    faulty.closeError = in.Next() % 8 == 0 ? EIO : 0;

    // Rows of hundredths of a volt and milliseconds, as the recorders keep them.
    std::vector<Step> steps;
    int rowsInBlock = 0;
    while (in.More() && steps.size() < 4000) {
        Step s;
        const unsigned kind = in.Next();
        if (kind % 16 == 0) {
            s.block = true;
            s.reference = kind & 16;
            rowsInBlock = 0;
        } else {
            if (rowsInBlock >= MaxRows(header)) continue;
            ++rowsInBlock;
            s.row.Seconds = in.Next16() / 1000.0;
            s.row.A = in.Next() / 50.0;
            s.row.B = in.Next() / 50.0;
            s.row.Inputs = static_cast<int>(in.Next());
        }
        steps.push_back(s);
    }

    test::FaultySink whole;
    bool closedWhole = false;
    Write(whole, header, decimal, steps, closedWhole);
    bool closed = false;
    const int64_t lines = Write(faulty, header, decimal, steps, closed);

    const std::string& got = faulty.bytes;
    // The unfailing text, cut after a whole line.
    if (whole.bytes.compare(0, got.size(), got) != 0) std::abort();
    if (!got.empty() && got.back() != '\n') std::abort();
    if (lines != std::count(got.begin(), got.end(), '\n')) std::abort();
    const bool fault = whole.bytes.size() > faulty.failAt || faulty.closeError != 0;
    if (closed == fault || (got.size() < whole.bytes.size()) != (whole.bytes.size() > faulty.failAt)) std::abort();
    if (got.empty()) return 0;

    const Result<Measurement> read = ReadMeasurement(got), all = ReadMeasurement(whole.bytes);
    if (!read || !all) std::abort();
    const auto& blocks = read->Blocks;
    if (blocks.size() > all->Blocks.size()) std::abort();
    for (size_t b = 0; b < blocks.size(); ++b)
        if (!SameRows(blocks[b], all->Blocks[b], b + 1 == blocks.size())) std::abort();
    return 0;
}
