#include "cli/record_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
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

bool ParseNumber(const std::string& text, double min, double max, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

int RefuseNumber(const char* command, const std::string& option, const char* value, long long min, long long max) {
    std::fprintf(stderr, "%s: %s %s: erlaubt sind %lld bis %lld\n", command, option.c_str(), value, min, max);
    return 2;
}

void FindBox(Device& device, VoltageScale& scale, bool simulation) {
    if (simulation) {
        std::fputs("Hardware: Keine, Simulation\n", stderr);
        return;
    }
    if (DetectHardware(device) == hkZelle) scale.CountsPerVolt = 102.0;
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(SearchStatusLine(HardwareStatusText(device), device)).c_str());
}

void NoHardClick(Device& device) {
    device.CloseHardware();
    std::fputs("Hardware: Keine, Simulation\n", stderr);
}

void WriteLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace kelvara::cli
