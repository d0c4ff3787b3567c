// kelvara-cli record xy and record bit against a CompuLAB on the USB stand-in: found by
// the search as at the window's start, followed as its inputs change, and given up for
// the simulation when it is unplugged.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "output_line.h"
#include "temp_folder.h"
#include "usb_box_server.h"

using kelvara::box::UsbBoxServer;

namespace {

using kelvara::test::NextLine;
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
    std::string Line() { return NextLine(out); }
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

namespace {

// The box's inputs step once the command has asked it this many times: well after the
// ring of the pre-trigger samples has filled, whatever the machine's pace (the Y-t
// recorder asks four times a sample, the bit recorder once).
constexpr int YtRequestsBeforeTheStep = 400;
constexpr int BitRequestsBeforeTheStep = 80;

struct CountingBox {
    explicit CountingBox(const std::string& folder)
        : box(folder, 0, [this](const std::string&) {
              std::lock_guard lock(mutex);
              ++requests;
              asked.notify_all();
          }) {}
    void StepAfterRequests(int n, const std::function<void(UsbBoxServer&)>& step) {
        // Bounded, so that a command that ended early fails the test rather than hanging it.
        {
            std::unique_lock lock(mutex);
            asked.wait_for(lock, std::chrono::seconds(20), [&] { return requests >= n; });
        }
        step(box);
    }
    std::mutex mutex;
    std::condition_variable asked;
    int requests = 0;
    UsbBoxServer box;
};

std::string Value(const std::string& line) { return line.substr(line.find('\t') + 1); }
double Seconds(const std::string& line) { return std::stod(line.substr(0, line.find('\t'))); }

} // namespace

// Both spellings of a rising edge; the second needs no quotes in a shell.
TEST(RecordCliOnUsbBox, YtTriggeredOnARisingEdgeKeepsTheVorlaufWithNegativeTimes) {
    for (const char* rising : {"'A>2,5'", "A+2,5"}) {
        SCOPED_TRACE(rising);
        TempFolder folder;
        CountingBox counting(folder.path);
        ASSERT_TRUE(counting.box.Start());
        counting.box.SetAnalog(1, 20);
        counting.box.RunInBackground();

        // 1 s, 50 samples of 20 ms; half of them from before the trigger.
        Cli cli(folder.path, std::string("yt --time-base 0 --channel A --trigger ") + rising + " --pretrigger 50");
        counting.StepAfterRequests(YtRequestsBeforeTheStep, [](UsbBoxServer& b) { b.SetAnalog(1, 204); });
        std::vector<std::string> lines;
        for (std::string l; (l = cli.Line()) != "<end>";) lines.push_back(l);
        EXPECT_EQ(cli.Finish(), 0);
        // The ring holds 25 samples whatever the pace; how many follow within the other half
        // second depends on the machine's load, never more than the sweep's capacity.
        ASSERT_GT(lines.size(), 26u);
        EXPECT_LE(lines.size(), 50u);
        for (size_t i = 0; i < 25; ++i) {
            EXPECT_LT(Seconds(lines[i]), 0) << lines[i];
            EXPECT_EQ(Value(lines[i]), "0.39") << i;
        }
        EXPECT_EQ(lines[25], "0.00\t4.00"); // the first sample above 2.5 V is the trigger
        for (size_t i = 26; i < lines.size(); ++i) {
            EXPECT_GT(Seconds(lines[i]), 0) << lines[i];
            EXPECT_LT(Seconds(lines[i]), 0.5) << lines[i];
            EXPECT_EQ(Value(lines[i]), "4.00");
        }
    }
}

TEST(RecordCliOnUsbBox, BitTriggeredWhenAnInputChanges) {
    struct Case {
        const char* args;
        int before, after;
        size_t pretrigger;
    };
    const Case cases[] = {
        {"bit --time-base 0 --trigger E2", 0x81, 0x85, 0},                  // bit 2 sets
        {"bit --time-base 0 --trigger E7 --pretrigger 10", 0x81, 0x01, 5}, // bit 7 clears
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempFolder folder;
        CountingBox counting(folder.path);
        ASSERT_TRUE(counting.box.Start());
        counting.box.SetInputs(c.before);
        counting.box.RunInBackground();
        Cli cli(folder.path, c.args);
        counting.StepAfterRequests(BitRequestsBeforeTheStep, [&](UsbBoxServer& b) { b.SetInputs(c.after); });
        std::vector<std::string> lines;
        for (std::string l; (l = cli.Line()) != "<end>";) lines.push_back(l);
        EXPECT_EQ(cli.Finish(), 0);
        ASSERT_GT(lines.size(), c.pretrigger);
        for (size_t i = 0; i < c.pretrigger; ++i) EXPECT_EQ(Value(lines[i]), std::to_string(c.before));
        EXPECT_EQ(lines[c.pretrigger], "0.00\t" + std::to_string(c.after));
    }
}

TEST(RecordCliOnUsbBox, ATriggerThatNeverComesEndsWithCodeThreeAndNothingWritten) {
    TempFolder folder;
    UsbBoxServer box(folder.path, 0, [](const std::string&) {});
    ASSERT_TRUE(box.Start());
    box.SetAnalog(2, 200);
    box.RunInBackground();
    Cli cli(folder.path, "yt --time-base 0 --trigger 'B<1' --max-seconds 1");
    EXPECT_EQ(cli.Line(), "<end>");
    const int status = cli.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(cli.Errors().find("keine Auslösung"), std::string::npos) << cli.Errors();
}
