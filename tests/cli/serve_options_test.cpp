/*
 * Runs word lists through the real command-line parser with the serve options attached, and checks
 * the exit code, the parsed choice and the message. A second test drives a measurement output that
 * keeps its text in memory, and compares that text with the bytes in its file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/class_view_serve.h"
#include "cli/measurement_output.h"
#include "doubles/fake_clock.h"
#include "hardware/device.h"

using namespace kelvara;
using namespace kelvara::cli;

namespace {

void Usage(std::FILE* out) { std::fputs("USAGE\n", out); }

// In the rows below an exit of -1 goes with accepted words and 2 with refused ones.
struct Outcome {
    int exit = -1;
    std::string err;
    ServeChoice serve;
};

// The options and finish both refer to the local o, so line must not be used after this call. The
// parser fills o.serve directly, which is why a refused line can still leave values behind.
Outcome Parse(std::vector<std::string> words) {
    Outcome o;
    const CommandLine line{.name = "kelvara-cli record yt",
                           .usage = Usage,
                           .options = ServeOptions(o.serve),
                           .operand = {},
                           .refuse = [](const std::string& w) { return "ungültige Angabe \"" + w + "\""; },
                           .finish = [&o] { return o.serve.Check(); }};
    // The pointers lead into words, which must stay unchanged until the parser returns. There is
    // no program name in front: argv[0] is already the first option.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    o.exit = ParseCommandLine(line, static_cast<int>(argv.size()), argv.data(), out, err);
    std::rewind(err);
    // c is an int so that EOF stays distinct from the byte 0xFF.
    for (int c; (c = std::fgetc(err)) != EOF;) o.err += static_cast<char>(c);
    std::fclose(out);
    std::fclose(err);
    return o;
}

TEST(ServeOptions, TakeAPortAndAnAddressAndRefuseTheRest) {
    struct Row {
        std::vector<std::string> words;
        int exit;
        int port;
        std::string bind, said;
    };
    // Port -1 means no port was taken, while 0 is a valid choice. In the last row 8020 stays
    // because --serve was taken before the empty --bind was refused.
    const Row rows[] = {
        {{}, -1, -1, "", ""},
        {{"--serve", "8020"}, -1, 8020, "", ""},
        {{"--serve=0", "--bind", "127.0.0.1"}, -1, 0, "127.0.0.1", ""},
        {{"--bind", "::1", "--serve", "65535"}, -1, 65535, "::1", ""},
        {{"--bind", "127.0.0.1"}, 2, -1, "127.0.0.1", "kelvara-cli record yt: --bind nur mit --serve"},
        {{"--serve", "65536"}, 2, -1, "", "--serve 65536: erlaubt sind 0 bis 65535"},
        {{"--serve", "-1"}, 2, -1, "", "--serve -1: erlaubt sind 0 bis 65535"},
        {{"--serve", "acht"}, 2, -1, "", "--serve acht: erlaubt sind 0 bis 65535"},
        {{"--serve", "8020", "--bind="}, 2, 8020, "", "--bind: keine Adresse angegeben"},
    };
    for (const Row& r : rows) {
        const Outcome o = Parse(r.words);
        const std::string what = ::testing::PrintToString(r.words);
        EXPECT_EQ(o.exit, r.exit) << what;
        EXPECT_EQ(o.serve.port, r.port) << what;
        EXPECT_EQ(o.serve.bind, r.bind) << what;
        if (!r.said.empty()) {
            EXPECT_NE(o.err.find(r.said), std::string::npos) << what << ": " << o.err;
        }
    }
}

TEST(MeasurementOutput, KeepsTheSameTextAsTheFileForTheDownload) {
    FakeClock clock(0);
    Device device(clock);
    MeasurementHeader header;
    header.Recorder = RecorderKind::Bit;
    NumberFormat numbers;
    const std::string path = ::testing::TempDir() + "/kept-measurement.csv";
    {
        MeasurementOutput output;
        output.Path = path;
        output.KeepText = true;
        ASSERT_TRUE(output.Open(header, device, numbers));
        for (int i = 0; i < 5; ++i) output.Row({i * 0.02, 0, 0, i * 40});
        output.BeginSweep();
        output.Row({0, 0, 0, 255});
        // The file is read while output is still open, so the rows must have reached it by now.
        // Binary mode keeps the line ends comparable.
        std::ifstream file(path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        EXPECT_EQ(output.Text(), bytes.str());
        EXPECT_NE(output.Text().find("# Durchlauf: 2"), std::string::npos);
        EXPECT_EQ(output.Name().rfind("Bit-Schreiber ", 0), 0u);
        EXPECT_EQ(output.Name().substr(output.Name().size() - 4), ".csv");
    }
    // Without a path the text is still kept.
    MeasurementOutput without;
    without.KeepText = true;
    ASSERT_TRUE(without.Open(header, device, numbers));
    without.Row({0, 0, 0, 7});
    EXPECT_EQ(without.Text().rfind("# Turbo Kelvara 2000 Messung\r\n", 0), 0u);
    // 7 is 4+2+1, so the bit columns, lowest first, read 1,1,1 and then five zeros.
    EXPECT_NE(without.Text().find("0.000,7,1,1,1,0,0,0,0,0\r\n"), std::string::npos);
}

} // namespace
