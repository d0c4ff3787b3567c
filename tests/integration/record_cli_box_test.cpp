// kelvara-cli record xy and record bit against a CompuLAB on the USB stand-in: found by
// the search as at the window's start, followed as its inputs change, and given up for
// the simulation when it is unplugged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "temp_folder.h"
#include "usb_box_server.h"

using kelvara::box::UsbBoxServer;

namespace {

using kelvara::test::TempFolder;

// The command's standard output, line by line as it comes; its errors go to a file.
struct Cli {
    std::FILE* out = nullptr;
    std::string errors;
    Cli(const std::string& folder, const std::string& args) : errors(folder + "/stderr.txt") {
        const std::string command = "LC_ALL=C KELVARA_USB_DIR=" + folder + " " KELVARA_CLI " record " + args +
                                    " 2>" + errors;
        out = popen(command.c_str(), "r");
    }
    ~Cli() {
        if (out) pclose(out);
    }
    std::string Line() {
        char buf[256];
        if (!out || !std::fgets(buf, sizeof buf, out)) return "<end>";
        std::string l = buf;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        return l;
    }
    int Finish() {
        const int status = pclose(out);
        out = nullptr;
        return status;
    }
    std::string Errors() const {
        std::ifstream in(errors);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace

TEST(RecordCliOnUsbBox, XyFollowsTheBoxKeepsTheTopOfTheRangeAndFallsBackWhenUnplugged) {
    TempFolder folder;
    UsbBoxServer box(folder.path, 0, [](const std::string&) {});
    ASSERT_TRUE(box.Start());
    box.SetAnalog(1, 102);
    box.SetAnalog(2, 51);
    box.RunInBackground();

    Cli cli(folder.path, "xy --speed 0 --points 4");
    EXPECT_EQ(cli.Line(), "2.00\t1.00");
    box.SetAnalog(1, 259); // the USB box reads up to 259
    EXPECT_EQ(cli.Line(), "5.00\t1.00");
    box.Unplug();
    // Simulated points from now on: the sines, not the box's steady values.
    const std::string third = cli.Line(), fourth = cli.Line();
    EXPECT_NE(third, "<end>");
    EXPECT_NE(fourth, "<end>");
    EXPECT_NE(third, "5.00\t1.00");
    EXPECT_EQ(cli.Line(), "<end>");
    EXPECT_EQ(cli.Finish(), 0);
    EXPECT_NE(cli.Errors().find("Hardware: Keine, Simulation"), std::string::npos) << cli.Errors();
}

TEST(RecordCliOnUsbBox, BitRecordsTheBoxsInputByte) {
    TempFolder folder;
    UsbBoxServer box(folder.path, 0, [](const std::string&) {});
    ASSERT_TRUE(box.Start());
    box.SetInputs(129);
    box.RunInBackground();

    Cli cli(folder.path, "bit --time-base 0");
    EXPECT_EQ(cli.Line(), "0.00\t129");
    box.SetInputs(6);
    std::string line;
    while ((line = cli.Line()) != "<end>" && line.substr(line.find('\t') + 1) == "129") {
    }
    ASSERT_NE(line, "<end>");
    EXPECT_EQ(line.substr(line.find('\t') + 1), "6");
    while (cli.Line() != "<end>") {
    }
    EXPECT_EQ(cli.Finish(), 0);
    EXPECT_EQ(cli.Errors().find("Simulation"), std::string::npos) << cli.Errors();
}
