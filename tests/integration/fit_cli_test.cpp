// kelvara-cli fit, run as a user runs it, on files in a folder of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "analysis/fit.h"
#include "analysis/fit_text.h"
#include "recorders/measurement_file.h"
#include "temp_folder.h"

namespace {

using namespace kelvara;

// Runs kelvara-cli fit through a shell and checks its exit code, standard output and standard
// error. Cli starts the command and returns a CliRun, whose exit stays -1 if the shell did not
// start or did not exit normally. The FitCli tests put a table or a recorder's file into a
// temporary folder and compare the command's answer with the library's own fit of the same
// numbers, or with known values. FitCliRefuses goes through a list of bad inputs and expects empty
// standard output, a German message and exit code 2 or 3.
struct CliRun {
    std::vector<std::string> out;
    std::string err;
    int exit = -1;
};

// env stands before the program, so the shell sets it for this one command. args and dir reach the
// shell unquoted: spaces and quotes in them count as the shell reads them.
CliRun Cli(const std::string& env, const std::string& args, const std::string& dir) {
    const std::string errFile = dir + "/stderr";
    const std::string command = env + " " KELVARA_CLI " fit " + args + " 2>" + errFile;
    CliRun r;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::string line;
    // c is an int so that EOF differs from the byte 0xFF.
    for (int c; (c = std::fgetc(p)) != EOF;) {
        if (c == '\n') r.out.push_back(line), line.clear();
        else line += static_cast<char>(c);
    }
    // Output without a final line end still gives its last line; with one, no empty line is added.
    if (!line.empty()) r.out.push_back(line);
    // pclose waits for the command to end, so it must come before the error file is read.
    const int status = pclose(p);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    // With NUL as the delimiter, getline takes the whole file, line ends included.
    std::getline(in, r.err, '\0');
    return r;
}

// The temporary stream closes at the end of the statement, so the text is on disk before a command
// starts. Binary mode leaves the line ends as given.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A charging curve of τ = 1 s as a table with a decimal comma, and the same points.
struct Charging {
    std::vector<double> t, u;
    std::string table = "t in s;U in V\n";
    Charging() {
        std::mt19937 rng(5);
        std::normal_distribution<double> noise(0, 0.02);
        for (int i = 0; i < 300; ++i) {
            t.push_back((2.0 * i) / 100); // the double the table's text reads as
            // Rounded to the three decimals that "%.3f" prints, so u holds the same double as the
            // table's text. Without noise, i = 50 gives t = 1.00 and 3.1606, stored as 3.161 and
            // written "1,00;3,161".
            u.push_back(std::round(1000 * (5 * (1 - std::exp(-t.back())) + noise(rng))) / 1000);
            char line[64];
            std::snprintf(line, sizeof line, "%.2f;%.3f\n", t.back(), u.back());
            std::string l = line;
            for (char& c : l)
                if (c == '.') c = ',';
            table += l;
        }
    }
};

class FitCli : public ::testing::Test {
protected:
    kelvara::test::TempFolder dir;
    Charging curve;
    std::string File(const std::string& name) const { return dir.path + "/" + name; }
    void SetUp() override { Write(File("rc.csv"), curve.table); }
};

TEST_F(FitCli, PrintsTheParametersOfTheLibrarysFitThenRSquaredAndThePoints) {
    FitRequest r;
    r.Model = FitModelKind::Aufladung;
    r.X = curve.t;
    r.Y = curve.u;
    // Must match --fix C=0 below, or the two fits differ.
    r.Fixed = {{"C", 0}};
    const auto fit = Fit(r);
    ASSERT_TRUE(fit.ok());
    const CliRun run = Cli("LC_ALL=C", File("rc.csv") + " --model aufladung --fix C=0", dir.path);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, FitLines(*fit, {"s", "V"}, PlainNumbers));
    // Stops here on a wrong count, since out[2] and out[4] are read next.
    ASSERT_EQ(run.out.size(), 5u);
    EXPECT_EQ(run.out[2], "C = 0.00 V (fest)");
    EXPECT_EQ(run.out[4], "Punkte = 300");
    EXPECT_TRUE(run.err.empty()) << run.err;
}

// Comparing the whole string works only because the curve's doubles are the ones the table's text
// reads as; a difference in a last digit would show.
TEST_F(FitCli, JsonCarriesEveryNumberInFullPrecision) {
    FitRequest r;
    r.Model = FitModelKind::Aufladung;
    r.X = curve.t;
    r.Y = curve.u;
    const auto fit = Fit(r);
    ASSERT_TRUE(fit.ok());
    const CliRun run = Cli("LC_ALL=C", File("rc.csv") + " --model aufladung --json", dir.path);
    EXPECT_EQ(run.exit, 0) << run.err;
    ASSERT_EQ(run.out.size(), 1u);
    EXPECT_EQ(run.out[0], FitJson(*fit));
    // Equal strings would also come from a fit that is wrong in both places, so tau is held
    // against the curve's own 1 s.
    EXPECT_NEAR(fit->Parameters[1].Value, 1.0, 0.01);
}

// Column b at x = 1, 2, 3 is 20, 30, 40: slope 10, both ends of the range included. Column a would
// give 2, and b over all five rows 12, so the 10 proves both options.
TEST_F(FitCli, TakesTheRangeAndTheChannel) {
    Write(File("two.txt"), "# x, a, b\n0 1 10\n1 3 20\n2 5 30\n3 7 40\n4 9 60\n");
    const CliRun b = Cli("LC_ALL=C", File("two.txt") + " --model gerade --channel B --from 1 --to 3 --json", dir.path);
    EXPECT_EQ(b.exit, 0) << b.err;
    ASSERT_EQ(b.out.size(), 1u);
    EXPECT_NE(b.out[0].find("\"m\": {\"value\": 10,"), std::string::npos) << b.out[0];
    EXPECT_NE(b.out[0].find("\"points\": 3, \"from\": 1.0, \"to\": 3.0}"), std::string::npos) << b.out[0];
}

TEST_F(FitCli, ReadsAMeasurementFileOfTheYtRecorder) {
    Measurement m;
    m.Header.Recorder = RecorderKind::Yt;
    m.Header.Channel = 2;
    MeasurementBlock block;
    // A is 0 in each row and the curve is in B, so a good fit shows that --channel B chose the
    // column.
    for (size_t i = 0; i < curve.t.size(); ++i) block.Rows.push_back({curve.t[i], 0.0, curve.u[i], 0});
    m.Blocks.push_back(block);
    Write(File("messung.csv"), MeasurementText(m, ','));
    const CliRun run = Cli("LC_ALL=C", File("messung.csv") + " --model aufladung --channel B", dir.path);
    EXPECT_EQ(run.exit, 0) << run.err;
    ASSERT_EQ(run.out.size(), 5u);
    // rfind with position 0 looks only at the start of the line: a test for a prefix.
    EXPECT_EQ(run.out[1].rfind("tau = 1.0", 0), 0u) << run.out[1];
    // Input A is all 0: no charging curve there.
    const CliRun a = Cli("LC_ALL=C", File("messung.csv") + " --model aufladung --channel A", dir.path);
    EXPECT_EQ(a.exit, 3);
    EXPECT_NE(a.err.find("alle y-Werte sind gleich"), std::string::npos) << a.err;
}

#ifdef KELVARA_TEST_LOCALE_DIR
// LOCPATH lets the C library find the locale in the build's own folder, so de_DE need not be
// installed. Only the output changes; the table is the same.
TEST_F(FitCli, WritesTheUsersDecimalSeparator) {
    const CliRun run =
        Cli("LOCPATH=" KELVARA_TEST_LOCALE_DIR " LC_ALL=de_DE.UTF-8", File("rc.csv") + " --model aufladung", dir.path);
    EXPECT_EQ(run.exit, 0) << run.err;
    ASSERT_EQ(run.out.size(), 5u);
    EXPECT_EQ(run.out[1].rfind("tau = 1,0", 0), 0u) << run.out[1];
    EXPECT_NE(run.out[1].find(" ± 0,0"), std::string::npos) << run.out[1];
}
#endif

struct Refusal {
    // Becomes part of the test's name: letters and digits only, and no name twice.
    const char* name;
    const char* file;    // the table written to in.txt, or null for none
    const char* args;
    int exit;
    const char* message; // a part of the one line on standard error
};

class FitCliRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(FitCliRefuses, WithOneGermanLineAndItsExitCode) {
    const Refusal& c = GetParam();
    kelvara::test::TempFolder dir;
    if (c.file) Write(dir.path + "/in.txt", c.file);
    // The first two characters of args, "@/", give way to the folder: "@/in.txt --model gerade"
    // names in.txt there, and "@/ --model gerade" the folder itself.
    const CliRun run = Cli("LC_ALL=C", std::string(c.args).replace(0, 2, dir.path + "/"), dir.path);
    EXPECT_EQ(run.exit, c.exit) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.rfind("kelvara-cli fit: ", 0), 0u) << run.err;
}

// y = 2x + 1, a table that can be fitted, so the cases using it fail for their arguments alone.
const char* const kLine = "0;1\n1;3\n2;5\n3;7\n";

// Code 2 stands for arguments or files that cannot be read as asked, code 3 for readable data that
// allow no fit, such as one point or equal x values.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FitCliRefuses,
    ::testing::Values(
        Refusal{"NaN", "0;1\n1;nan\n2;3\n", "@/in.txt --model gerade", 2, "in.txt: Zeile 2: keine Zahl: „nan“"},
        Refusal{"Infinity", "0;1\n1;2\n2;inf\n", "@/in.txt --model gerade", 2, "Zeile 3: keine Zahl"},
        Refusal{"OnePoint", "1;2\n", "@/in.txt --model gerade", 3, "zu wenige Messpunkte: 1"},
        Refusal{"AllXEqual", "1;2\n1;3\n1;4\n", "@/in.txt --model gerade", 3, "alle x-Werte sind gleich"},
        Refusal{"ConstantSinus", "0;2\n1;2\n2;2\n3;2\n4;2\n5;2\n", "@/in.txt --model sinus", 3,
                "alle y-Werte sind gleich"},
        Refusal{"EmptyRange", kLine, "@/in.txt --model gerade --from 5 --to 6", 3, "keine Messpunkte von 5.000 bis 6.000"},
        Refusal{"UnknownFix", kLine, "@/in.txt --model gerade --fix tau=1", 2,
                "--fix tau=1: unbekannter Parameter „tau“ für Gerade (erlaubt: m, b)"},
        Refusal{"FixNoNumber", kLine, "@/in.txt --model gerade --fix b=x", 2, "--fix b=x: keine Zahl"},
        Refusal{"UnknownModel", kLine, "@/in.txt --model kreis", 2, "--model kreis: erlaubt sind gerade"},
        Refusal{"NoModel", kLine, "@/in.txt", 2, "--model fehlt"},
        Refusal{"NoChannelColumn", kLine, "@/in.txt --model gerade --channel C", 2, "Kanal C: die Tabelle hat nur 1"},
        Refusal{"MissingFile", nullptr, "@/fehlt.txt --model gerade", 2, "fehlt.txt: Datei nicht gefunden"},
        Refusal{"Folder", nullptr, "@/ --model gerade", 2, "keine gewöhnliche Datei"},
        Refusal{"BadMeasurement", "# Turbo Kelvara 2000 Messung\n# Schreiber: TY-Schreiber\n", "@/in.txt --model gerade",
                2, "Zeile 3: keine Spaltenzeile"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
