/*
 * Runs the built ports command through a shell and checks its text; Output hands back only that
 * text, so an exit status has to be printed by the shell to be seen.
 */
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Output(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 256> buf{};
        while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
        ::pclose(p);
    }
    return out;
}

TEST(PortsCommand, PrintsEachComPortWithItsDeviceAndWhetherItIsThere) {
    // The temporary folder serves as a device that is there, since the folder exists; COM3 and
    // COM4 are set but empty and print as a dash.
    const std::string here = std::filesystem::temp_directory_path().string();
    const std::string command = std::string("KELVARA_COM1=") + here +
                                " KELVARA_COM2=/nonexistent/ttyKV KELVARA_COM3= KELVARA_COM4= " +
                                KELVARA_CLI_EXECUTABLE + " ports";
    char com1[200];
    std::snprintf(com1, sizeof com1, "COM1  %-24s  vorhanden\n", here.c_str());
    EXPECT_EQ(Output(command), std::string(com1) +
                                "COM2  /nonexistent/ttyKV        nicht vorhanden\n"
                                "COM3  -                         nicht vorhanden\n"
                                "COM4  -                         nicht vorhanden\n");
}

TEST(PortsCommand, RefusesArgumentsItDoesNotKnow) {
    // echo adds the exit code as text, because Output discards what pclose returns.
    const std::string out = Output(std::string(KELVARA_CLI_EXECUTABLE) + " ports --bogus 2>&1; echo rc=$?");
    EXPECT_NE(out.find("rc=2"), std::string::npos) << out;
}

} // namespace
