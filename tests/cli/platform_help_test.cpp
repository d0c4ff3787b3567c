/*
 * Holds the Windows and Linux wordings of the environment, port and detection help against each
 * other. Both variants can be reached in one build, as two constants and through a bool argument,
 * so one run covers either system's text. Only the final check depends on the platform the test is
 * built for.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/platform_help.h"
#include "common/program_info.h"

using namespace kelvara;
using namespace kelvara::cli;

// Windows has COM ports and a driver, none of the device files and sockets of Linux.
TEST(PlatformHelp, EachSystemIsToldWhereItsBoxesAre) {
    const struct {
        const char* what;
        std::string windows, linux;
    } texts[] = {
        {"environment", kWindowsEnvironmentHelp, kLinuxEnvironmentHelp},
        {"ports", PortsWhere(true), PortsWhere(false)},
        {"detect", DetectWhere(true), DetectWhere(false)},
    };
    for (const auto& t : texts) {
        for (const char* linuxOnly : {"/sys", "/dev", "Socket", "Gerätedatei", "KELVARA_COM", "KELVARA_USB_DIR"})
            EXPECT_EQ(t.windows.find(linuxOnly), std::string::npos) << t.what << ": " << linuxOnly;
        // Catches one neutral text given to both systems, which would pass the search above.
        EXPECT_NE(t.windows, t.linux) << t.what;
    }
    EXPECT_NE(std::string(kWindowsEnvironmentHelp).find("COM1 bis COM4"), std::string::npos);
    EXPECT_NE(std::string(PortsWhere(true)).find("Windows"), std::string::npos);
    EXPECT_NE(std::string(DetectWhere(true)).find("Treiber"), std::string::npos);
    // What Linux is told stays.
    EXPECT_NE(std::string(kLinuxEnvironmentHelp).find("KELVARA_COMn"), std::string::npos);
    EXPECT_NE(std::string(PortsWhere(false)).find("/sys/class/tty"), std::string::npos);
    // std::string on the left compares the characters, not addresses.
    EXPECT_EQ(std::string(kEnvironmentHelp), kOnWindows ? kWindowsEnvironmentHelp : kLinuxEnvironmentHelp);
}
