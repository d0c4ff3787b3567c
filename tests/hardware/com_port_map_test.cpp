/*
 * Checks which serial ports are found and how COM1 to COM4 are matched to them. The tty folder is
 * a made-up tree in the temporary directory and the environment is a lookup function handed in, so
 * the ports and variables of the machine running the tests do not matter.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include <gtest/gtest.h>

#include "hardware/platform/com_port_map.h"

using namespace kelvara;
namespace fs = std::filesystem;

namespace {

// A /sys/class/tty as the kernel lays it out: every tty a folder, those with hardware
// a "device" link, serial_core UARTs a "type" file (0: no chip there).
struct FakeSysTty {
    // The process id keeps test runs going on side by side apart. Two objects alive at once in one
    // process would share the folder, so a test makes just one.
    fs::path root = fs::temp_directory_path() / ("kelvara-sys-tty-" + std::to_string(::getpid()));
    FakeSysTty() {
        // Clears what a run that was broken off under the same id may have left.
        fs::remove_all(root);
        fs::create_directories(root / "devices");
    }
    ~FakeSysTty() { fs::remove_all(root); }
    // A negative uartType writes no "type" file, as for the USB ports below; 0 does write one.
    void Tty(const std::string& name, bool device, int uartType = -1) const {
        fs::create_directories(root / "tty" / name);
        if (device) {
            fs::create_directories(root / "devices" / name);
            // The target folder exists before the link to it, so a check that follows the link
            // finds something.
            fs::create_directory_symlink(root / "devices" / name, root / "tty" / name / "device");
        }
        if (uartType >= 0) std::ofstream(root / "tty" / name / "type") << uartType << "\n";
    }
    std::string Dir() const { return (root / "tty").string(); }
};

TEST(ComPortMap, SystemPortsAreThoseWithHardwareInNameOrder) {
    FakeSysTty sys;
    sys.Tty("console", false);
    sys.Tty("tty0", false);
    sys.Tty("ptmx", false);
    sys.Tty("ttyS0", true, 4);
    sys.Tty("ttyS1", true, 0); // a UART slot without a chip
    sys.Tty("ttyS10", true, 4);
    sys.Tty("ttyS2", true, 4);
    sys.Tty("ttyUSB0", true);
    sys.Tty("ttyACM0", true);
    // Numbers are ordered by value: ttyS2 comes before ttyS10, which plain text order would
    // reverse. ttyS1 drops out for its type 0, while ports without a type file stay.
    EXPECT_EQ(SystemSerialPorts(sys.Dir()),
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0"}));
}

TEST(ComPortMap, AMissingSysFolderHasNoPorts) {
    EXPECT_TRUE(SystemSerialPorts("/nonexistent/kelvara/tty").empty());
}

TEST(ComPortMap, VariablesNameTheirPortAndTheOthersTakeTheNthSystemPort) {
    FakeSysTty sys;
    sys.Tty("ttyUSB0", true);
    sys.Tty("ttyUSB1", true);
    // Any existing path will do as a device here, since presence is checked by existence.
    const std::string here = sys.root.string(); // exists
    std::map<std::string, std::string> vars{{"KELVARA_COM2", here}, {"KELVARA_COM3", ""}};
    // Returns null for a variable that is not set, as getenv does, which keeps it apart from one
    // set to an empty text.
    const auto env = [&](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
    const auto map = ComPortMap(env, sys.Dir());
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map[0].name, "COM1");
    EXPECT_EQ(map[0].devicePath, "/dev/ttyUSB0");
    EXPECT_EQ(map[1].name, "COM2");
    EXPECT_EQ(map[1].devicePath, here);
    EXPECT_TRUE(map[1].present);
    EXPECT_EQ(map[2].devicePath, ""); // set but empty: no device
    EXPECT_FALSE(map[2].present);
    // The place goes by the COM number: COM4 would take the fourth system port, and there are two.
    // ttyUSB1, second in line, is not passed on when COM2 names its own path.
    EXPECT_EQ(map[3].name, "COM4");
    EXPECT_EQ(map[3].devicePath, "");
    EXPECT_FALSE(map[3].present);
}

TEST(ComPortMap, APathThatDoesNotExistIsNotPresent) {
    const auto env = [](const char* name) -> const char* {
        return std::string(name) == "KELVARA_COM1" ? "/nonexistent/ttyKV" : nullptr;
    };
    const auto map = ComPortMap(env, "/nonexistent/kelvara/tty");
    // The path is kept for display or a later try even though nothing is there.
    EXPECT_EQ(map[0].devicePath, "/nonexistent/ttyKV");
    EXPECT_FALSE(map[0].present);
}

TEST(ComPortMap, OnlyCom1ToCom4HaveNumbers) {
    // 0 stands for no valid number. The whole name has to match, so COM12 is not taken for COM1,
    // and case counts.
    const std::pair<const char*, int> cases[] = {{"COM1", 1}, {"COM4", 4}, {"COM0", 0}, {"COM5", 0},
                                                 {"com1", 0}, {"COM", 0},  {"COM12", 0}, {"", 0}};
    for (const auto& [name, number] : cases) EXPECT_EQ(ComPortNumber(name), number) << name;
}

} // namespace
