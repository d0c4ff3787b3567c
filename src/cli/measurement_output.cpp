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

bool MeasurementOutput::Open(MeasurementHeader header, Device& device, NumberFormat numbers) {
    if (Path.empty()) return true;
    std::string status = Cp1252ToUtf8(HardwareStatusText(device));
    const std::string prefix = "Hardware: ";
    if (status.rfind(prefix, 0) == 0) status.erase(0, prefix.size());
    header.Hardware = status;
    header.Start = LocalIsoTime(static_cast<long long>(std::time(nullptr)));
    std::ostream* out = &std::cout;
    if (Path == "-") {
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
