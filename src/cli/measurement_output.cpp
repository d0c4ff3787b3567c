/*
 * Writes a recording in the measurement file format to a file, to standard output or into a copy
 * in memory. Open builds the chain: the writer feeds a stream, which leads through a line buffer
 * to the checked output, with a Tee in between when a copy is kept as well. Rows, sweeps and a
 * lost box then pass through the writer, and Finish flushes and closes the chain and decides the
 * exit code. When neither a path nor a copy is wanted, Open leaves the writer null and those calls
 * write nothing.
 */
#include "cli/measurement_output.h"

#include <cstdio>
#include <ctime>

#include "cli/checked_output.h"
#include "cli/option_parser.h"
#include "cli/record_options.h"
#include "cli/terminal_output.h"
#include "common/cp1252.h"
#include "common/system_reason.h"
#include "hardware/hardware_status_text.h"
#include "recorders/recorder_measurement.h"

namespace kelvara::cli {

namespace {

constexpr char kCommand[] = "kelvara-cli record";
constexpr char kIncomplete[] = "Messung nicht vollständig gespeichert";
// The help texts RecordExitCodes and OutputUsage name this number too, so they have to change with
// it.
constexpr int kExitBoxLost = 5;

// A status line as the file's hardware: without "Hardware: ", in UTF-8.
std::string HardwareOf(const std::string& statusLine) {
    std::string status = Cp1252ToUtf8(statusLine);
    const std::string prefix = "Hardware: ";
    // Tests the start of the line only: "Hardware: X" becomes "X", while the same words further on
    // stay.
    if (status.rfind(prefix, 0) == 0) status.erase(0, prefix.size());
    return status;
}

} // namespace

const char* const RecordExitCodes =
    "\n"
    "Rückgabewert:\n"
    "  0  Aufzeichnung beendet (auch mit Strg+C)\n"
    "  2  falscher Aufruf, oder die Datei von --output kann nicht angelegt werden\n"
    "  3  die Zeit von --max-seconds ist abgelaufen (yt und bit)\n"
    "  4  die Messung ist unvollständig gespeichert (etwa kein Platz auf dem\n"
    "     Gerät oder die Pipe geschlossen); der Grund steht auf stderr\n"
    "  5  die Box ging verloren und --stop-on-loss war angegeben\n";

const char* const OutputUsage =
    "  --output DATEI dazu eine Messdatei schreiben, Zeile für Zeile; \"-\" schreibt\n"
    "                 sie statt der Zeilen auf die Standardausgabe. Geht die Box\n"
    "                 verloren, folgen die simulierten Werte in einem eigenen Block\n"
    "                 nach \"# Hardware: Keine, Simulation (Box verloren bei T s)\"\n"
    "  --stop-on-loss bei verlorener Box aufhören (Code 5), statt simuliert\n"
    "                 weiterzumessen\n";

// Tee sets up no buffer of its own, so single characters arrive here one by one. A call with eof
// carries no character and just reports success. The result is that of the first stream alone; the
// copy gets the character even when the file refuses it.
MeasurementOutput::Tee::int_type MeasurementOutput::Tee::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const bool a = !traits_type::eq_int_type(first->sputc(traits_type::to_char_type(c)), traits_type::eof());
    second->sputc(traits_type::to_char_type(c));
    return a ? c : traits_type::eof();
}

std::streamsize MeasurementOutput::Tee::xsputn(const char* s, std::streamsize n) {
    second->sputn(s, n);
    return first->sputn(s, n); // a failing file fails the stream, as without the copy
}

// Passes a flush on to both streams, but again just the first one's result counts.
int MeasurementOutput::Tee::sync() {
    second->pubsync();
    return first->pubsync();
}

// The header comes by value, so filling in the hardware and the start time leaves the caller's
// header as it was.
bool MeasurementOutput::Open(MeasurementHeader header, Device& device, NumberFormat numbers) {
    if (Path.empty() && !KeepText) return true;
    header.Hardware = HardwareOf(HardwareStatusText(device));
    // One reading of the clock serves both the header and the proposed name, so the two cannot
    // disagree.
    const std::time_t now = std::time(nullptr);
    header.Start = LocalIsoTime(static_cast<long long>(now));
    char when[32] = "";
    if (const std::tm* local = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H-%M", local);
    // The time is written with "-" instead of ":", which Windows does not allow in file names.
    name = std::string(RecorderName(header.Recorder)) + " " + when + ".csv";
    if (Path.empty()) {
        // Only the copy: nothing leaves the program, so there is nothing to check.
        writer = std::make_unique<MeasurementWriter>(kept, header, numbers.decimalSeparator);
        return true;
    }
    // For "-" this stays the shared standard output, and sink and lines remain null; Failed and
    // Finish rely on that to tell the two cases apart.
    LineOutput* out = &StandardOutput();
    if (Path != "-") {
        int error = 0;
        sink = FileSink::Create(Path, error);
        if (!sink) {
            std::fprintf(stderr, "%s: die Datei \"%s\" kann nicht angelegt werden: %s\n", kCommand,
                         TerminalName(Path).c_str(), SystemReason(error).c_str());
            return false;
        }
        // Refers to *sink, as the buffer below refers to this output, so the earlier links have to
        // live as long as the later ones.
        lines = std::make_unique<LineOutput>(*sink);
        out = lines.get();
    }
    buffer = std::make_unique<LineStreamBuffer>(*out);
    stream = std::make_unique<std::ostream>(buffer.get());
    std::ostream* written = stream.get();
    if (KeepText) {
        // The order of the two matters: Tee reports the result of its first stream, which must be
        // the checked output and not the copy in memory.
        tee = std::make_unique<Tee>(buffer.get(), kept.rdbuf());
        teeStream = std::make_unique<std::ostream>(tee.get());
        written = teeStream.get();
    }
    // The user's decimal separator; the field separator goes with it.
    writer = std::make_unique<MeasurementWriter>(*written, header, numbers.decimalSeparator);
    return true;
}

void MeasurementOutput::BeginSweep() {
    if (writer) writer->BeginBlock();
}

void MeasurementOutput::Row(const MeasurementRow& row) {
    if (writer) writer->Row(row);
}

void MeasurementOutput::BoxLost(const std::string& when) {
    // When the loss ends the recording, the first report stands and later ones are dropped.
    // Otherwise each report replaces the time and is passed on to the writer.
    if (!lostWhen.empty() && StopOnLoss) return;
    lostWhen = when;
    if (!writer) return;
    if (StopOnLoss) {
        writer->Comment("Box verloren " + when);
        return;
    }
    writer->HardwareChanged(LossHardware("Box verloren " + when));
}

std::string LossTime(int32_t sweepMs, NumberFormat numbers) {
    // Dividing by 1000.0 keeps the milliseconds: 916 gives 0.916, where a whole-number division
    // would give 0.
    return "bei " + FormatFixed(sweepMs / 1000.0, 3, numbers) + " s";
}

// Standard output counts even when a file is named, because the text lines still go there.
bool MeasurementOutput::Failed() const { return (lines && lines->Failed()) || StandardOutput().Failed(); }

// The order of the checks ranks the results: an incomplete file comes first, then incomplete
// standard output, then a box lost with --stop-on-loss, and last the caller's code.
int MeasurementOutput::Finish(int code) {
    // The flushes go from the outer stream inwards and before Close, so that text still held above
    // reaches the output while it is open.
    if (teeStream) teeStream->flush();
    if (stream) stream->flush();
    if (lines && !lines->Close()) return ReportIncomplete(kCommand, kIncomplete, *lines, Path);
    if (!StandardOutput().Close()) return ReportIncomplete(kCommand, kIncomplete, StandardOutput(), "");
    if (Lost()) {
        std::fprintf(stderr, "%s: Box verloren %s, Aufzeichnung beendet\n", kCommand, lostWhen.c_str());
        return kExitBoxLost;
    }
    return code;
}

Option OutputOption(MeasurementOutput& output) {
    return Text("--output", [&output](const std::string& value) {
        output.Path = value;
        // The empty message makes the parser refuse "--output=" as it does an unknown word, with
        // the usage after it.
        return output.Path.empty() ? Status::Failed("") : Status::Ok();
    });
}

Option StopOnLossOption(MeasurementOutput& output) { return Flag("--stop-on-loss", output.StopOnLoss); }

// The returned function keeps a reference to output, which must outlive it, but owns line and row.
std::function<void(int)> KeptWriter(MeasurementOutput& output, std::function<std::string(int)> line,
                                    std::function<MeasurementRow(int)> row) {
    // The file first: what a reader of the lines has seen is in the file already.
    return [&output, line = std::move(line), row = std::move(row)](int i) {
        output.Row(row(i));
        // With "--output -" the file's rows take the place of the text, so line is not even
        // called.
        if (output.TextLines()) WriteLine(line(i));
    };
}

} // namespace kelvara::cli
