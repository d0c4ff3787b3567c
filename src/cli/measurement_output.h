#pragma once
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <streambuf>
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

    std::ofstream file;
    std::ostringstream kept;
    std::unique_ptr<Tee> tee;
    std::unique_ptr<std::ostream> teeStream;
    std::unique_ptr<MeasurementWriter> writer;
    std::string name;
};

// The option that names the file.
struct Option;
Option OutputOption(MeasurementOutput& output);

// Writes kept sample i as the text line (unless the file format replaces it) and as a row.
std::function<void(int index)> KeptWriter(MeasurementOutput& output, std::function<std::string(int)> line,
                                          std::function<MeasurementRow(int)> row);

} // namespace kelvara::cli
