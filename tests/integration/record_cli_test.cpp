/*
 * Runs record commands in a shell on simulated inputs and checks the printed lines and the exit
 * status. RunCli starts the command, splits its output into lines and keeps them with the status
 * in a Result, which the tests compare against patterns and bounds rather than fixed values. Error
 * text is thrown away there, so the trigger test opens its own pipe to read it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>
#include <regex>
#include <string>
#include <vector>

// kelvara-cli record xy and record bit, run as a user runs them, on simulated inputs.

namespace {

// status is the raw value from pclose, so 0 means a normal exit with code 0; it stays -1 when the
// command could not be started.
struct Result {
    std::vector<std::string> lines;
    int status = -1;
};

Result RunCli(const std::string& env, const std::string& args) {
    const std::string command = env + " " KELVARA_CLI " record " + args + " 2>/dev/null";
    Result r;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::string line;
    // c is an int so that EOF stays distinct from every byte.
    for (int c; (c = std::fgetc(p)) != EOF;) {
        if (c == '\n') {
            // Empty lines are kept as empty strings; the sweeps test finds the gap between sweeps
            // by them.
            r.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) r.lines.push_back(line);
    r.status = pclose(p);
    return r;
}

} // namespace

TEST(RecordCli, XyStopsAfterTheAskedPointsEachAsVoltsOfAThenB) {
    const Result r = RunCli("LC_ALL=C", "xy --speed 0 --points 6 --simulation");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 6u);
    const std::regex line(R"([0-5]\.\d\d\t[0-5]\.\d\d)");
    for (const auto& l : r.lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
    for (size_t i = 1; i < r.lines.size(); ++i) EXPECT_NE(r.lines[i], r.lines[i - 1]); // only changed points
}

TEST(RecordCli, BitRecordsOneSweepOfTheTimeBaseAsTimeAndByte) {
    const Result r = RunCli("LC_ALL=C", "bit --time-base 0 --simulation");
    EXPECT_EQ(r.status, 0);
    ASSERT_GE(r.lines.size(), 10u);
    EXPECT_LE(r.lines.size(), 50u); // the capacity of "   1 Sekunde"
    EXPECT_EQ(r.lines[0].substr(0, 5), "0.00\t");
    // A sample taken just before the end of the second prints as 1.00.
    const std::regex line(R"((0\.\d\d|1\.00)\t\d{1,3})");
    for (const auto& l : r.lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
}

TEST(RecordCli, BitSweepsFollowOneAnotherEachFromTimeZero) {
    const Result r = RunCli("LC_ALL=C", "bit --time-base 0 --sweeps 2 --simulation");
    EXPECT_EQ(r.status, 0);
    std::vector<size_t> starts, blanks;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        if (r.lines[i].substr(0, 5) == "0.00\t") starts.push_back(i);
        if (r.lines[i].empty()) blanks.push_back(i);
    }
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(blanks.size(), 1u); // one empty line between the sweeps, as record yt writes them
    // With 30 lines in the first sweep, the blank is index 30 and the second sweep starts at 31.
    EXPECT_EQ(blanks[0] + 1, starts[1]);
}

#ifdef KELVARA_TEST_LOCALE_DIR
TEST(RecordCli, NumbersTakeTheDecimalSeparatorOfTheUsersLocale) {
    const Result r =
        RunCli("LOCPATH=" KELVARA_TEST_LOCALE_DIR " LC_ALL=de_DE.UTF-8", "xy --speed 0 --points 2 --simulation");
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(r.lines[0], std::regex(R"(\d,\d\d\t\d,\d\d)"))) << r.lines[0];
}
#endif

TEST(RecordCli, ABadOptionIsRefused) {
    const char* bad[] = {"xy --points 0", "xy --points 8191", "xy --speed 5", "bit --time-base 23", "bit --sweeps -1",
                         "bit --sweeps x"};
    for (const char* args : bad) {
        const Result r = RunCli("", args);
        EXPECT_TRUE(r.lines.empty()) << args;
        EXPECT_NE(r.status, 0) << args;
    }
}

TEST(RecordCli, ABadTriggerIsRefusedWithCodeTwoNamingTheCondition) {
    const char* bad[] = {"yt --trigger 'A>5,5'", "yt --trigger 'C>1'", "bit --trigger E8", "bit --trigger 'A<x'",
                         "yt --trigger 'B<1' --pretrigger 51"};
    for (const char* args : bad) {
        SCOPED_TRACE(args);
        // The order of the redirections matters: errors go to the pipe first, then only standard
        // output goes to /dev/null; swapped, both would vanish.
        const std::string command = std::string(KELVARA_CLI " record ") + args + " --simulation 2>&1 >/dev/null";
        std::FILE* p = popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string errors;
        for (int c; (c = std::fgetc(p)) != EOF;) errors += static_cast<char>(c);
        const int status = pclose(p);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        // The last word is the refused value: for yt --trigger 'A>5,5' it is 'A>5,5', which the
        // message must name without the shell's single quotes. In the pretrigger case it is 51,
        // where only the exit code is checked.
        const std::string given = std::string(args).substr(std::string(args).rfind(' ') + 1);
        if (given != "51") {
            std::string value = given;
            value.erase(std::remove(value.begin(), value.end(), '\''), value.end());
            EXPECT_NE(errors.find("\"" + value + "\""), std::string::npos) << errors;
        }
    }
}
