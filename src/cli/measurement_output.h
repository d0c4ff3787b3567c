#pragma once
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "common/number_format.h"
#include "recorders/measurement_file.h"

namespace kelvara {
class Device;
}

namespace kelvara::cli {

// "--output FILE" or "--output -": the recording also goes into a measurement file, or
// in that format to standard output instead of the text lines.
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

private:
    std::ofstream file;
    std::unique_ptr<MeasurementWriter> writer;
};

// The option that names the file.
struct Option;
Option OutputOption(MeasurementOutput& output);

// Writes kept sample i as the text line (unless the file format replaces it) and as a row.
std::function<void(int index)> KeptWriter(MeasurementOutput& output, std::function<std::string(int)> line,
                                          std::function<MeasurementRow(int)> row);

} // namespace kelvara::cli
