// kelvara-cli record --output: the measurement file as a recording leaves it, stopped by
// Ctrl+C or by an unplugged box, read back with the window's reader.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "recorders/measurement_file.h"
#include "box_process.h"
#include "output_line.h"
#include "temp_folder.h"
#include "usb_box_server.h"

using namespace kelvara;

namespace {

using kelvara::test::NextLine;
using kelvara::test::TempFolder;

// Records with kelvara-cli as a child process and checks that the measurement file agrees with the
// lines on standard output. Cli forks the command and reads its output through a pipe; a test
// interrupts it or takes its box away, reads on to "<end>" and only then calls Finish for the
// status, since a child blocked on a full pipe would not end. The file's bytes then go through
// ReadMeasurement, and its blocks are compared with the lines, which Fields turns into numbers.
// LostBox supplies a box in a process of its own that can be killed during a sweep.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The command as a child of its own, so that it can be interrupted; its standard output
// is read line by line as it comes.
struct Cli {
    // -1 means there is no child to signal or wait for: before the fork, and again after Finish.
    pid_t pid = -1;
    std::FILE* out = nullptr;
    Cli(const std::vector<std::string>& env, std::vector<std::string> args) {
        int fds[2];
        // Without a pipe, pid stays -1 and out null, and Line answers "<end>".
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            // Messages are dropped; these tests judge by the status, the output and the file.
            std::freopen("/dev/null", "w", stderr);
            // putenv keeps the pointer itself. The strings live in the child's copy of the memory
            // until execv, which is long enough.
            for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
            // args is a copy, so the child may put the program's path and the subcommand in front.
            args.insert(args.begin(), {KELVARA_CLI, "record"});
            std::vector<char*> argv;
            // argv points into the strings of args, which must not change from here on.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(KELVARA_CLI, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent has closed its write end first: while it held one, reading would find no end
        // after the child had gone.
        out = ::fdopen(fds[0], "r");
    }
    // After Finish pid is -1, so a test that ran to its end signals nothing here.
    ~Cli() {
        if (out) std::fclose(out);
        // A test that stopped early must not wait for a recording that never ends.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            // Collects the killed child, so that no zombie stays behind.
            Finish();
        }
    }
    std::string Line() { return NextLine(out); }
    // Returns the raw wait status, not the exit code: 0 means a normal end with code 0, other
    // codes need WEXITSTATUS. It blocks until the child ends.
    int Finish() {
        int status = -1;
        ::waitpid(pid, &status, 0);
        // The number may soon belong to another process, so the destructor must not signal it
        // again.
        pid = -1;
        return status;
    }
};

// The text lines of standard output as rows: the numbers separated by TAB, C locale.
std::vector<std::vector<double>> Fields(const std::vector<std::string>& lines) {
    std::vector<std::vector<double>> rows;
    for (const auto& l : lines) {
        std::vector<double> f;
        std::stringstream s(l);
        // "0.52\t1.96" becomes {0.52, 1.96}. stod throws on a cell that is no number, which fails
        // the test.
        for (std::string cell; std::getline(s, cell, '\t');) f.push_back(std::stod(cell));
        rows.push_back(f);
    }
    return rows;
}

} // namespace

TEST(RecordOutput, CtrlCLeavesAFileOfCompleteLinesOneBlockPerSweep) {
    TempFolder folder;
    const std::string file = folder.path + "/yt.csv";
    Cli cli({"LC_ALL=C"}, {"yt", "--simulation", "--time-base", "0", "--channel", "B", "--sweeps", "0", "--output",
                           file});
    // An empty line stands between sweeps. The first one opens the second list, the next finds two
    // lists and ends the loop, so both hold complete sweeps.
    std::vector<std::vector<std::string>> sweeps(1);
    for (std::string l; (l = cli.Line()) != "<end>";) {
        if (l.empty()) {
            if (sweeps.size() == 2) break; // the third sweep has begun
            sweeps.emplace_back();
            continue;
        }
        sweeps.back().push_back(l);
    }
    ::kill(cli.pid, SIGINT);
    // Reads what was still on its way, until the command closes its output.
    for (std::string l; (l = cli.Line()) != "<end>";) {
    }
    const int status = cli.Finish();
    // A command that SIGINT simply killed would not count as exited, so this also shows that it
    // handled the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string bytes = Contents(file);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const Result<Measurement> r = ReadMeasurement(bytes);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->Header.Recorder, RecorderKind::Yt);
    EXPECT_EQ(r->Header.Channel, 1);
    EXPECT_EQ(r->Header.TimeBaseEntry, 0);
    EXPECT_EQ(r->Header.Hardware, "Keine, Simulation");
    ASSERT_GE(r->Blocks.size(), 2u); // a sweep interrupted before its first sample leaves no block
    // Only two sweeps were collected above; a third block, if there is one, has no lines to
    // compare with.
    for (size_t b = 0; b < 2; ++b) {
        const auto want = Fields(sweeps[b]);
        const auto& got = r->Blocks[b].Rows;
        ASSERT_EQ(got.size(), want.size()) << "sweep " << b;
        for (size_t i = 0; i < got.size(); ++i) {
            // The text line gives the time to the hundredth, as "%.2f" rounds it.
            char hundredths[32];
            // The file's time is finer than the line's: 0.523 in the file has to stand as 0.52 on
            // the line.
            std::snprintf(hundredths, sizeof hundredths, "%.2f", got[i].Seconds);
            EXPECT_EQ(hundredths, sweeps[b][i].substr(0, sweeps[b][i].find('\t')));
            EXPECT_DOUBLE_EQ(got[i].B, want[i][1]);
        }
    }
}

// The simulation's points after the box was unplugged go into a block of their own.
TEST(RecordOutput, AnUnpluggedBoxLeavesTheFileWholeAsTheLinesWentOn) {
    TempFolder folder;
    box::UsbBoxServer box(folder.path, 0, [](const std::string&) {});
    ASSERT_TRUE(box.Start());
    box.SetAnalog(1, 102);
    box.SetAnalog(2, 51);
    box.RunInBackground();
    const std::string file = folder.path + "/xy.csv";
    Cli cli({"LC_ALL=C", "KELVARA_USB_DIR=" + folder.path}, {"xy", "--speed", "0", "--points", "5", "--output", file});
    // Waiting for this line makes sure that one point came from the box. The unplugging must then
    // come before the next point, as exactly one is expected in the first block.
    std::vector<std::string> lines{cli.Line()};
    // What is on standard output is in the file already.
    const Result<Measurement> early = ReadMeasurement(Contents(file));
    ASSERT_TRUE(early.ok()) << early.message();
    ASSERT_EQ(early->Blocks.at(0).Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(early->Blocks[0].Rows[0].A, 2.0);
    box.Unplug();
    for (std::string l; (l = cli.Line()) != "<end>";) lines.push_back(l);
    EXPECT_EQ(cli.Finish(), 0);
    // The count runs on through the loss: one point of the box and four simulated.
    ASSERT_EQ(lines.size(), 5u);

    const Result<Measurement> r = ReadMeasurement(Contents(file));
    ASSERT_TRUE(r.ok()) << r.message();
    // The header keeps the hardware the recording began with; the change stands at the second
    // block.
    EXPECT_EQ(r->Header.Hardware, "CompuLab USB#0");
    EXPECT_EQ(r->Header.SpeedEntry, 0);
    const auto want = Fields(lines);
    ASSERT_EQ(r->Blocks.size(), 2u);
    EXPECT_EQ(r->Blocks[0].Hardware, "");
    EXPECT_EQ(r->Blocks[1].Hardware, "Keine, Simulation (Box verloren nach 1 Punkt)");
    // Both blocks joined must give the lines in order, so no point is lost or written twice at the
    // change.
    std::vector<MeasurementRow> rows = r->Blocks[0].Rows;
    ASSERT_EQ(rows.size(), 1u);
    rows.insert(rows.end(), r->Blocks[1].Rows.begin(), r->Blocks[1].Rows.end());
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(rows[i].A, want[i][0]);
        EXPECT_DOUBLE_EQ(rows[i].B, want[i][1]);
    }
}

// A SIOS on a pty, killed in the middle of a sweep as a pulled plug would end it.
struct LostBox {
    // Must stand before file, whose initial value uses the folder's path.
    TempFolder folder;
    test::BoxProcess box{"sios"};
    std::string file = folder.path + "/yt.csv";
    std::vector<std::string> Env() const {
        // The other ports and the USB folder are set as well, so that values from the tester's own
        // environment do not reach the command.
        return {"LC_ALL=C", "KELVARA_COM1=" + box.Link(), "KELVARA_COM2=", "KELVARA_COM3=", "KELVARA_COM4=",
                "KELVARA_USB_DIR=" + folder.path};
    }
    // The lines of standard output until the box has given this many, then the box is gone.
    std::vector<std::string> KillAfter(Cli& cli, size_t rows) {
        std::vector<std::string> lines;
        // If the output ends early, the box is not killed and the list is short; callers check its
        // size for that.
        while (lines.size() < rows) {
            const std::string l = cli.Line();
            if (l == "<end>") return lines;
            lines.push_back(l);
        }
        // Lines written before the kill may still be in the pipe, so callers read on, and the box
        // can have more rows than asked for.
        box.Kill();
        return lines;
    }
};

// The seconds of "... verloren bei S s" in the file; -1 without it.
double LossSeconds(const std::string& bytes, const std::string& before) {
    const size_t at = bytes.find(before);
    if (at == std::string::npos) return -1;
    // stod stops at the first character that is no part of the number: "2.04 s" gives 2.04.
    return std::stod(bytes.substr(at + before.size()));
}

TEST(RecordOutput, ALostBoxEndsItsRowsAndTheSimulationGoesOnInABlockOfItsOwn) {
    LostBox rig;
    ASSERT_TRUE(rig.box.Started());
    // A steady 2.0 V, so that a simulated row in the box's block would stand out.
    ASSERT_TRUE(rig.box.Command("analog 1 102"));
    Cli cli(rig.Env(), {"yt", "--time-base", "2", "--channel", "A", "--output", rig.file});
    std::vector<std::string> lines = rig.KillAfter(cli, 100); // 2 s of the box
    ASSERT_EQ(lines.size(), 100u);
    for (std::string l; (l = cli.Line()) != "<end>";) lines.push_back(l);
    const int status = cli.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string bytes = Contents(rig.file);
    const Result<Measurement> r = ReadMeasurement(bytes);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->Header.Hardware, "SIOS an Com1.");
    ASSERT_EQ(r->Blocks.size(), 2u) << bytes.substr(0, 400);
    const auto& box = r->Blocks[0].Rows;
    const auto& simulated = r->Blocks[1].Rows;
    // At least 100, not exactly: the box may have given more rows before it was killed.
    ASSERT_GE(box.size(), 100u);
    ASSERT_GE(simulated.size(), 1u);
    for (const MeasurementRow& row : box) EXPECT_DOUBLE_EQ(row.A, 2.0); // 102 counts of a 5 V box
    // Each line on standard output has its row in one of the two blocks.
    EXPECT_EQ(box.size() + simulated.size(), lines.size());
    // The empty line before "# Hardware" is part of the search: the loss opens a new block.
    const double lost = LossSeconds(bytes, "\r\n\r\n# Hardware: Keine, Simulation (Box verloren bei ");
    EXPECT_GE(lost, box.back().Seconds);
    EXPECT_LE(lost, simulated.front().Seconds);
    EXPECT_FALSE(r->Blocks[1].Reference);
}

// With --stop-on-loss the rows stay in the file and code 5 reports the loss; no simulated block
// follows.
TEST(RecordOutput, StopOnLossEndsTheRecordingWithCodeFiveAndTheBoxsRowsOnly) {
    LostBox rig;
    ASSERT_TRUE(rig.box.Started());
    Cli cli(rig.Env(), {"yt", "--time-base", "2", "--channel", "A", "--stop-on-loss", "--output", rig.file});
    std::vector<std::string> lines = rig.KillAfter(cli, 20);
    ASSERT_EQ(lines.size(), 20u);
    for (std::string l; (l = cli.Line()) != "<end>";) lines.push_back(l);
    const int status = cli.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << status;

    const std::string bytes = Contents(rig.file);
    const Result<Measurement> r = ReadMeasurement(bytes);
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(r->Blocks.size(), 1u);
    EXPECT_EQ(r->Blocks[0].Rows.size(), lines.size());
    // Here a single line end goes before the note, which belongs to the block it closes. Without
    // the note, -1 would fail the comparison.
    EXPECT_GE(LossSeconds(bytes, "\r\n# Box verloren bei "), r->Blocks[0].Rows.back().Seconds);
    // The note is the file's last line, and it is complete.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), " s\r\n");
}

TEST(RecordOutput, ADashWritesTheFileFormatToStandardOutputInTheUsersSeparators) {
    struct Case {
        std::vector<std::string> env;
        std::string columns;
    };
    // The "\r" belongs to the expected text because NextLine takes off only the "\n".
    std::vector<Case> cases{{{"LC_ALL=C"}, "t in s,Eingänge,E0,E1,E2,E3,E4,E5,E6,E7\r"}};
#ifdef KELVARA_TEST_LOCALE_DIR
    // With a decimal comma the columns are separated by semicolons.
    cases.push_back({{"LOCPATH=" KELVARA_TEST_LOCALE_DIR, "LC_ALL=de_DE.UTF-8"},
                     "t in s;Eingänge;E0;E1;E2;E3;E4;E5;E6;E7\r"});
#endif
    for (const Case& c : cases) {
        Cli cli(c.env, {"bit", "--simulation", "--time-base", "0", "--sweeps", "2", "--output", "-"});
        std::string all;
        // Puts back the line end that NextLine removed, so the reader gets the text in the file's
        // form.
        for (std::string l; (l = cli.Line()) != "<end>";) all += l + "\n";
        EXPECT_EQ(cli.Finish(), 0);
        EXPECT_NE(all.find("\n" + c.columns + "\n"), std::string::npos) << all.substr(0, 300);
        const Result<Measurement> r = ReadMeasurement(all);
        ASSERT_TRUE(r.ok()) << r.message();
        ASSERT_EQ(r->Blocks.size(), 2u);
        EXPECT_GE(r->Blocks[1].Rows.size(), 10u);
        // The time starts at 0 again with the second sweep.
        EXPECT_DOUBLE_EQ(r->Blocks[1].Rows[0].Seconds, 0.0);
    }
}

// A missing folder stops root as well, which missing write permission would not.
TEST(RecordOutput, AFileThatCannotBeMadeEndsTheCommandWithCodeTwo) {
    Cli cli({"LC_ALL=C"}, {"xy", "--simulation", "--output", "/nonexistent-folder/x.csv"});
    EXPECT_EQ(cli.Line(), "<end>");
    const int status = cli.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}
