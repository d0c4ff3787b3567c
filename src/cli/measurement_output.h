#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "common/line_output.h"
#include "common/number_format.h"
#include "recorders/measurement_file.h"

namespace kelvara {
class Device;
}

namespace kelvara::cli {

// "--output FILE" or "--output -": the recording also goes into a measurement file, or
// in that format to standard output instead of the text lines. Every line is checked as
// it is written; the first that fails ends the recording (Failed) and the file keeps the
// lines before it.
class MeasurementOutput {
public:
    std::string Path; // empty: no file
    bool StopOnLoss = false; // --stop-on-loss: a lost box ends the recording (code 5)
    // Keep a copy of the file's text too (for the class view's download), file or not.
    bool KeepText = false;

    // Writes the header (the box found, the time now), numbers in the given format; false,
    // with one line on standard error, when the file cannot be created.
    bool Open(MeasurementHeader header, Device& device, NumberFormat numbers);
    // Whether the text lines still go to standard output.
    bool TextLines() const { return Path != "-"; }
    void BeginSweep();
    void Row(const MeasurementRow& row);
    // The text written so far, when kept, and the name the window proposes for it
    // ("TY-Schreiber 2026-12-22 10-15.csv").
    std::string Text() const { return kept.str(); }
    const std::string& Name() const { return name; }

    // The box was lost (when: "bei 0,916 s", "nach 12 Punkten"). The file gets
    // "# Hardware: Keine, Simulation (Box verloren bei 0,916 s)" and the simulated rows a
    // block of their own; with StopOnLoss "# Box verloren bei 0,916 s" and Lost ends the
    // recording.
    void BoxLost(const std::string& when);
    bool Lost() const { return StopOnLoss && !lostWhen.empty(); }

    // Whether a write here or on standard output has failed.
    bool Failed() const;
    // Closes the file and checks standard output: the exit code 4 after the reason on
    // standard error when anything written is incomplete, 5 after the loss that ended
    // the recording, else code.
    int Finish(int code);

private:
    // Hands every byte to two streams: the file (or standard output) and the kept copy.
    class Tee final : public std::streambuf {
    public:
        Tee(std::streambuf* a, std::streambuf* b) : first(a), second(b) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        std::streambuf *first, *second;
    };

    std::ostringstream kept;
    std::unique_ptr<Tee> tee;
    std::unique_ptr<std::ostream> teeStream;
    std::string name;
    std::unique_ptr<ByteSink> sink;
    std::unique_ptr<LineOutput> lines;
    std::unique_ptr<LineStreamBuffer> buffer;
    std::unique_ptr<std::ostream> stream;
    std::unique_ptr<MeasurementWriter> writer;
    std::string lostWhen;
};

// The exit codes of the record commands, as their help lists them.
extern const char* const RecordExitCodes;

// The option that names the file.
struct Option;
Option OutputOption(MeasurementOutput& output);
Option StopOnLossOption(MeasurementOutput& output);
// The help's lines of both.
extern const char* const OutputUsage;

// "bei 0,916 s": when in the sweep a box was lost, in the user's numbers.
std::string LossTime(int32_t sweepMs, NumberFormat numbers);

// Writes kept sample i as the text line (unless the file format replaces it) and as a row.
std::function<void(int index)> KeptWriter(MeasurementOutput& output, std::function<std::string(int)> line,
                                          std::function<MeasurementRow(int)> row);

} // namespace kelvara::cli
