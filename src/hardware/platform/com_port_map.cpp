/*
 * Works out which device stands behind COM1 to COM4. On Linux the ports found under sysfs are
 * filtered and sorted, and each COM number takes the environment's path or else the port at its
 * own position in that list; on Windows the system is asked for the name. The map is built afresh
 * on every call, so a port plugged in later can move the numbers behind it.
 */
#include "hardware/platform/com_port_map.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelvara {

namespace fs = std::filesystem;

int ComPortNumber(const std::string& portName) {
    // Exact and case-sensitive: COM3 gives 3, while COM10, com3 and COM5 give 0.
    if (portName.size() != 4 || portName.compare(0, 3, "COM") != 0) return 0;
    const char digit = portName[3];
    return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

namespace {

// serial_core lists every UART slot it reserved; type 0 means no chip answered there.
bool IsUartWithoutHardware(const fs::path& entry) {
    std::ifstream typeFile(entry / "type");
    int type = -1;
    // Without a readable type file the extraction fails, and the port is kept.
    return typeFile >> type && type == 0;
}

// Sorts ttyS2 before ttyS10: the prefix by letters, then the number.
std::tuple<std::string, long, std::string> NameKey(const std::string& name) {
    // ttyUSB10 splits into ttyUSB and 10. A name without digits gets -1; the full name settles
    // ties such as ttyS1 and ttyS01.
    auto digits = name.find_last_not_of("0123456789");
    digits = digits == std::string::npos ? 0 : digits + 1;
    const std::string prefix = name.substr(0, digits);
    const long number = digits < name.size() ? std::strtol(name.c_str() + digits, nullptr, 10) : -1;
    return {prefix, number, name};
}

} // namespace

std::vector<std::string> SystemSerialPorts(const std::string& sysClassTty) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code form does not throw, so a missing folder gives an empty list.
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        // Consoles, virtual terminals and ptmx have no device behind them.
        if (!fs::exists(entry / "device", ec)) continue;
        if (IsUartWithoutHardware(entry)) continue;
        names.push_back(entry.filename().string());
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NameKey(a) < NameKey(b); });
    std::vector<std::string> paths;
    for (const auto& n : names) paths.push_back("/dev/" + n);
    return paths;
}

std::vector<ComPortEntry> ComPortMap(const EnvironmentLookup& env, const std::string& sysClassTty) {
    const auto system = SystemSerialPorts(sysClassTty);
    std::vector<ComPortEntry> map;
    for (int n = 1; n <= 4; ++n) {
        ComPortEntry e;
        e.name = "COM" + std::to_string(n);
        const std::string variable = "KELVARA_" + e.name;
        // A variable that is set does not shift the others: with ttyS0 and ttyUSB0 found and COM1
        // overridden, COM2 is still ttyUSB0.
        if (const char* value = env(variable.c_str())) e.devicePath = value;
        else if (static_cast<size_t>(n) <= system.size()) e.devicePath = system[n - 1];
        std::error_code ec;
        e.present = !e.devicePath.empty() && fs::exists(e.devicePath, ec);
        map.push_back(e);
    }
    return map;
}

std::vector<ComPortEntry> ComPortMap() {
#ifdef _WIN32
    // Windows names the ports itself; a port is there when the system knows its name.
    std::vector<ComPortEntry> map;
    for (int n = 1; n <= 4; ++n) {
        ComPortEntry e;
        e.name = e.devicePath = "COM" + std::to_string(n);
        char target[512];
        // Asks for the name without opening the port, so one in use still counts as present.
        e.present = ::QueryDosDeviceA(e.name.c_str(), target, sizeof target) != 0;
        map.push_back(e);
    }
    return map;
#else
    return ComPortMap([](const char* name) { return std::getenv(name); }, "/sys/class/tty");
#endif
}

std::string ComPortDevicePath(int number) {
    if (number < 1 || number > 4) return {};
    return ComPortMap()[static_cast<size_t>(number) - 1].devicePath;
}

} // namespace kelvara
