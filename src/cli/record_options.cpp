#include "cli/record_options.h"

#include <charconv>
#include <cstdio>

#include "common/cp1252.h"
#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/hardware_status_text.h"
#include "recorders/voltage_scale.h"

namespace kelvara::cli {

bool ParseInt(const std::string& text, int min, int max, int& out) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || p != end || text.empty() || v < min || v > max) return false;
    out = v;
    return true;
}

void FindBox(Device& device, VoltageScale& scale, bool simulation) {
    if (simulation) {
        std::fprintf(stderr, "%s\n", Cp1252ToUtf8(SimulationStatusText()).c_str());
        return;
    }
    if (const VoltageRange* range = KindInfo(DetectHardware(device)).scale) scale.CountsPerVolt = range->countsPerVolt;
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(HardwareStatusText(device)).c_str());
}

void NoHardClick(Device& device) {
    device.CloseHardware();
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(SimulationStatusText()).c_str());
}

void WriteLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace kelvara::cli
