// Arbitrary bytes as a measurement file. An accepted file, written again with either
// decimal separator, must read back to the same recording, up to the decimals the writer
// keeps, and write the same text a second time; a refused one must name a line of the file
// and say why in German. Every block stays within what its recorder holds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "recorders/measurement_file.h"

namespace {

using namespace kelvara;

// The reasons the reader gives; a new one belongs here once it is German.
bool KnownReason(const std::string& why) {
    static const char* const reasons[] = {
        "keine Messung von Turbo Kelvara 2000", "unbekannter Schreiber", "unbekannte Zeitbasis",
        "unbekannter Kanal", "unbekannte Geschwindigkeit", "kein Schreiber angegeben",
        "keine Zeitbasis angegeben", "kein Kanal angegeben", "keine Geschwindigkeit angegeben",
        "Spalten passen nicht zum Schreiber", "falsche Anzahl Spalten", "keine Zahl",
        "kein Byte von 0 bis 255", "mehr Messwerte, als der Schreiber fasst", "keine Spaltenzeile",
    };
    for (const char* r : reasons)
        if (why == r) return true;
    return why.size() == 27 && why.rfind("Bit E", 0) == 0 && why[5] >= '0' && why[5] <= '7' &&
           why.compare(6, std::string::npos, " passt nicht zum Byte") == 0;
}

// Within half the last decimal written, and the rounding of a double that large.
bool Near(double read, double written, int decimals) {
    if (!std::isfinite(read) || !std::isfinite(written)) return false;
    const double half = 0.5 * std::pow(10.0, -decimals);
    return std::fabs(read - written) <= half * (1 + 1e-9) + std::fabs(read) * 1e-15;
}

bool SameHeader(const MeasurementHeader& a, const MeasurementHeader& b) {
    if (a.Recorder != b.Recorder || a.Start != b.Start || a.Hardware != b.Hardware) return false;
    switch (a.Recorder) {
    case RecorderKind::Yt: return a.TimeBaseEntry == b.TimeBaseEntry && a.Channel == b.Channel;
    case RecorderKind::Xy: return a.SpeedEntry == b.SpeedEntry;
    case RecorderKind::Bit: return a.TimeBaseEntry == b.TimeBaseEntry;
    }
    return false;
}

bool SameRow(const MeasurementHeader& h, const MeasurementRow& a, const MeasurementRow& b) {
    switch (h.Recorder) {
    case RecorderKind::Yt:
        return Near(a.Seconds, b.Seconds, 3) && (h.Channel == 1 || Near(a.A, b.A, 2)) &&
               (h.Channel == 0 || Near(a.B, b.B, 2));
    case RecorderKind::Xy: return Near(a.A, b.A, 2) && Near(a.B, b.B, 2);
    case RecorderKind::Bit: return Near(a.Seconds, b.Seconds, 3) && a.Inputs == b.Inputs;
    }
    return false;
}

bool SameRecording(const Measurement& a, const Measurement& b) {
    if (!SameHeader(a.Header, b.Header) || a.Blocks.size() != b.Blocks.size()) return false;
    for (size_t i = 0; i < a.Blocks.size(); ++i) {
        const MeasurementBlock &x = a.Blocks[i], &y = b.Blocks[i];
        if (x.Reference != y.Reference || x.Hardware != y.Hardware || x.Rows.size() != y.Rows.size()) return false;
        for (size_t r = 0; r < x.Rows.size(); ++r)
            if (!SameRow(a.Header, x.Rows[r], y.Rows[r])) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Result<Measurement> read = ReadMeasurement(bytes);
    if (!read.ok()) {
        // Lines as an editor counts them: after a last line end comes an empty line.
        const long lines = std::count(bytes.begin(), bytes.end(), '\n') + 1;
        // "Zeile N: reason"
        const std::string& m = read.message();
        const size_t colon = m.find(": ");
        if (m.rfind("Zeile ", 0) != 0 || colon == std::string::npos) std::abort();
        const long line = std::strtol(m.substr(6, colon - 6).c_str(), nullptr, 10);
        if (line < 1 || line > lines || !KnownReason(m.substr(colon + 2))) std::abort();
        return 0;
    }
    for (const MeasurementBlock& b : read->Blocks)
        if (b.Rows.empty() || static_cast<int>(b.Rows.size()) > MaxRows(read->Header)) std::abort();
    for (const char decimal : {',', '.'}) {
        const std::string text = MeasurementText(*read, decimal);
        const Result<Measurement> back = ReadMeasurement(text);
        if (!back.ok() || !SameRecording(*back, *read)) std::abort();
        if (MeasurementText(*back, decimal) != text) std::abort();
    }
    return 0;
}
