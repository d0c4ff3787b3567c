#pragma once
#include <functional>
#include <memory>
#include <ostream>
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

    // Writes the header (the box found, the time now), numbers in the given format; false,
    // with one line on standard error, when the file cannot be created.
    bool Open(MeasurementHeader header, Device& device, NumberFormat numbers);
    // Whether the text lines still go to standard output.
    bool TextLines() const { return Path != "-"; }
    void BeginSweep();
    void Row(const MeasurementRow& row);

    // Whether a write here or on standard output has failed.
    bool Failed() const;
    // Closes the file and checks standard output: the exit code 4 after the reason on
    // standard error when anything written is incomplete, else code.
    int Finish(int code);

private:
    std::unique_ptr<ByteSink> sink;
    std::unique_ptr<LineOutput> lines;
    std::unique_ptr<LineStreamBuffer> buffer;
    std::unique_ptr<std::ostream> stream;
    std::unique_ptr<MeasurementWriter> writer;
};

// The exit codes of the record commands, as their help lists them.
extern const char* const RecordExitCodes;

// The option that names the file.
struct Option;
Option OutputOption(MeasurementOutput& output);

// Writes kept sample i as the text line (unless the file format replaces it) and as a row.
std::function<void(int index)> KeptWriter(MeasurementOutput& output, std::function<std::string(int)> line,
                                          std::function<MeasurementRow(int)> row);

} // namespace kelvara::cli
