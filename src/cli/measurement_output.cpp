#include "cli/measurement_output.h"

#include <cstdio>
#include <ctime>
#include <iostream>

#include "cli/option_parser.h"
#include "cli/record_options.h"
#include "common/cp1252.h"
#include "hardware/hardware_status_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace kelvara::cli {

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

int MeasurementOutput::Tee::sync() {
    second->pubsync();
    return first->pubsync();
}

bool MeasurementOutput::Open(MeasurementHeader header, Device& device, NumberFormat numbers) {
    if (Path.empty() && !KeepText) return true;
    std::string status = Cp1252ToUtf8(HardwareStatusText(device));
    const std::string prefix = "Hardware: ";
    if (status.rfind(prefix, 0) == 0) status.erase(0, prefix.size());
    header.Hardware = status;
    const std::time_t now = std::time(nullptr);
    header.Start = LocalIsoTime(static_cast<long long>(now));
    char when[32] = "";
    if (const std::tm* local = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H-%M", local);
    name = std::string(RecorderName(header.Recorder)) + " " + when + ".csv";
    std::ostream* out = &std::cout;
    if (Path.empty()) {
        out = &kept;
    } else if (Path == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY); // the lines end in CR LF already
#endif
    } else {
        file.open(Path, std::ios::binary | std::ios::trunc);
        if (!file) {
            std::fprintf(stderr, "kelvara-cli record: die Datei \"%s\" kann nicht angelegt werden\n", Path.c_str());
            return false;
        }
        out = &file;
    }
    if (KeepText && out != &kept) {
        tee = std::make_unique<Tee>(out->rdbuf(), kept.rdbuf());
        teeStream = std::make_unique<std::ostream>(tee.get());
        out = teeStream.get();
    }
    // The user's decimal separator; the field separator goes with it.
    writer = std::make_unique<MeasurementWriter>(*out, header, numbers.decimalSeparator);
    return true;
}

void MeasurementOutput::BeginSweep() {
    if (writer) writer->BeginBlock();
}

void MeasurementOutput::Row(const MeasurementRow& row) {
    if (writer) writer->Row(row);
}

Option OutputOption(MeasurementOutput& output) {
    return Text("--output", [&output](const std::string& value) {
        output.Path = value;
        return output.Path.empty() ? Status::Failed("") : Status::Ok();
    });
}

std::function<void(int)> KeptWriter(MeasurementOutput& output, std::function<std::string(int)> line,
                                    std::function<MeasurementRow(int)> row) {
    return [&output, line = std::move(line), row = std::move(row)](int i) {
        if (output.TextLines()) WriteLine(line(i));
        output.Row(row(i));
    };
}

} // namespace kelvara::cli
