/*
 * Checks how program files are read, composed and put into a line list, with the texts shown to
 * the user when a file is refused. Parsing is tested on bytes in memory, reading on real files in
 * the temp folder. OutcomeOf and LinesOf reduce a result to an outcome and its lines, so accepted
 * and refused input go through the same comparisons. A refused result has no lines but carries a
 * message. Fixture tests make their files through Sparse, in a folder that exists only while one
 * test runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "common/system_reason.h"
#include "program/program_file_outcome.h"
#include "program/line_list.h"
#include "program/program_file.h"

using namespace kelvara;
using namespace kelvara::test;

namespace {

// Reads in binary so that CR LF comes back untranslated, since the result is compared byte for
// byte with composed text.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// For an outcome other than Accepted, lines stays empty: a refusal must not hand out part of a
// program.
struct ParseCase {
    const char* name;
    std::string bytes;
    Outcome status;
    std::vector<std::string> lines;
};

class ParseProgramFileCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseProgramFileCases, TestsTheHeaderAndDropsWhatStandsBeforeProgramm) {
    const auto& c = GetParam();
    const auto content = ParseProgramFile(c.bytes);
    EXPECT_EQ(OutcomeOf(content), c.status);
    EXPECT_EQ(LinesOf(content), c.lines);
}

// The header's name may differ ("[Wexyz]" passes), but "[wekta]" does not. The program starts at
// the first line that is exactly "PROGRAMM": in "junk before" the line with a trailing space is
// dropped like the other junk, and the next one counts. A last line without a line end is kept,
// and a final line end adds no empty line.
INSTANTIATE_TEST_SUITE_P(
    ProgramFile, ParseProgramFileCases,
    ::testing::Values(
        ParseCase{"saved", "[Wekta]\r\nDatei=\r\nLine=10\r\nPROGRAMM\r\n \tZahl = 5\r\nENDE.\r\n",
                  Outcome::Accepted, {"PROGRAMM", " \tZahl = 5", "ENDE."}},
        ParseCase{"junk before", "[Wekta]\r\n\r\nfoo=bar\r\nirgendwas\r\nPROGRAMM \r\nPROGRAMM\r\nENDE.",
                  Outcome::Accepted, {"PROGRAMM", "ENDE."}},
        ParseCase{"unix line ends", "[Wekta]\nPROGRAMM\nENDE.\n", Outcome::Accepted,
                  {"PROGRAMM", "ENDE."}},
        ParseCase{"empty lines kept", "[Wekta]\r\nPROGRAMM\r\n\r\nENDE.\r\n", Outcome::Accepted,
                  {"PROGRAMM", "", "ENDE."}},
        ParseCase{"umlaut bytes kept", "[Wekta]\r\nPROGRAMM\r\n Ausg\xE4nge = 5\r\n", Outcome::Accepted,
                  {"PROGRAMM", " Ausg\xE4nge = 5"}},
        ParseCase{"other header name", "[Wexyz]\r\nPROGRAMM\r\n", Outcome::Accepted, {"PROGRAMM"}},
        ParseCase{"small letters", "[wekta]\r\nPROGRAMM\r\n", Outcome::NoHeader, {}},
        ParseCase{"no header", "PROGRAMM\r\nENDE.\r\n", Outcome::NoHeader, {}},
        ParseCase{"empty file", "", Outcome::NoHeader, {}},
        ParseCase{"header only", "[Wekta]\r\nDatei=\r\n", Outcome::NoProgramLine, {}},
        ParseCase{"programm in other case", "[Wekta]\r\nProgramm\r\n", Outcome::NoProgramLine, {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // gtest allows only letters, digits and underscores in a parameter name, so "junk before"
        // becomes "junk_before". Names must still differ after this. The cast keeps isalnum from
        // getting a negative value.
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Nine header lines plus the two given ones make the eleven, each closed by CR LF, the last one
// too.
TEST(ProgramFile, ANewProgramIsSavedAsElevenLinesWithCrLf) {
    const std::string bytes = ComposeProgramFile({"PROGRAMM", "ENDE."});
    EXPECT_EQ(bytes,
              "[Wekta]\r\nDatei=\r\nDatum=\r\nKlasse=\r\nInfo=\r\nDelay=0\r\nVersion=1.00\r\nAutor=Quillmann\r\n"
              "Line=10\r\nPROGRAMM\r\nENDE.\r\n");
}

// The program holds leading blanks, tabs and a single-byte umlaut, which trimming or a change of
// encoding would alter.
TEST(ProgramFile, SavedThenReadGivesTheSameLinesByteForByte) {
    const std::vector<std::string> program = {"PROGRAMM", " Wiederhole", " \tAusgang 3 = T",
                                              " \tSchreibe Durchl\xE4ufe", " Bis Durchl\xE4ufe = 10", "ENDE."};
    const auto dir = std::filesystem::temp_directory_path() / "kelvara-program-file-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "runde.kvp";
    {
        // The inner block closes the stream, so that the bytes are on disk before the file is read
        // back.
        std::ofstream out(file, std::ios::binary);
        out << ComposeProgramFile(program);
    }
    const auto content = ReadProgramFile(file.string());
    ASSERT_EQ(OutcomeOf(content), Outcome::Accepted);
    EXPECT_EQ(LinesOf(content), program);
    // Composing the lines just read must give the file again, so a load and save without edits
    // changes nothing.
    EXPECT_EQ(ComposeProgramFile(LinesOf(content)), Slurp(file));
    std::filesystem::remove_all(dir);
}

TEST(ProgramFile, AMissingFileIsAReadErrorWithTheSystemsReason) {
    const auto content = ReadProgramFile("/nonexistent/dir/nothing.kvp");
    EXPECT_EQ(OutcomeOf(content), Outcome::ReadError);
    EXPECT_FALSE(content.message().empty());
}

// Files that are read before anything else is looked at; made on disk, the large ones
// sparse, so the test costs no space.
class RefusedFiles : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("kelvara-refused-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // gtest calls this after a failed ASSERT too, so the large files do not stay behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes the start, closes the file and then stretches it to size; the added part reads as
    // zero bytes. The size must not be below the start's length, or the start is cut off.
    std::string Sparse(const char* name, const std::string& start, long long size) {
        const auto file = dir / name;
        {
            std::ofstream out(file, std::ios::binary);
            out << start;
        }
        std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size));
        return file.string();
    }
    std::filesystem::path dir;
};

// One file lacks a header and another has a good one, yet both get the size message, so the size
// decides before the content. The megabytes are rounded up: one byte over the limit reads as 17
// MB, never as a puzzling 16 of 16.
TEST_F(RefusedFiles, AFileOverTheLimitIsRefusedWithItsSizeWhateverItHolds) {
    const std::string header = "[Wekta]\r\nPROGRAMM\r\n";
    const struct {
        const char* name;
        std::string start;
        long long size;
        const char* reason;
    } cases[] = {
        {"lf.kvp", "\n", 100 * kMegabyte, "zu gro\xc3\x9f: 100 MB, h\xc3\xb6" "chstens 16 MB"},
        {"header.kvp", header, 100 * kMegabyte, "zu gro\xc3\x9f: 100 MB, h\xc3\xb6" "chstens 16 MB"},
        {"one-over.kvp", header, kProgramFileLimit + 1, "zu gro\xc3\x9f: 17 MB, h\xc3\xb6" "chstens 16 MB"},
    };
    for (const auto& c : cases) {
        const auto content = ReadProgramFile(Sparse(c.name, c.start, c.size));
        EXPECT_EQ(OutcomeOf(content), Outcome::ReadError) << c.name;
        EXPECT_EQ(content.message(), c.reason) << c.name;
        EXPECT_TRUE(LinesOf(content).empty()) << c.name;
    }
}

TEST_F(RefusedFiles, AFileAtTheLimitIsStillRead) {
    const auto content = ReadProgramFile(Sparse("limit.kvp", "[Wekta]\r\nPROGRAMM\r\n", kProgramFileLimit));
    ASSERT_EQ(OutcomeOf(content), Outcome::Accepted);
    ASSERT_EQ(LinesOf(content).size(), 2u);
    // "[Wekta]" with CR LF takes 9 bytes and "PROGRAMM" with CR LF 10, which makes 19. The zero
    // bytes after them hold no line end and so form one single line.
    EXPECT_EQ(LinesOf(content)[1].size(), static_cast<size_t>(kProgramFileLimit) - 19) << "the zero bytes";
}

TEST(ProgramFile, MoreLinesThanTheLimitAreRefusedAndNothingIsKept) {
    const std::string header = "[Wekta]\r\nvorher\r\nPROGRAMM\r\n";
    // Lines before "PROGRAMM" do not count; from it on, the limit holds exactly.
    const std::string atLimit = header + std::string(kProgramLineLimit - 1, '\n');
    // The header already closes "PROGRAMM", so the 99999 line feeds add that many empty lines:
    // 100000 in all, with "vorher" left out.
    const auto accepted = ParseProgramFile(atLimit);
    ASSERT_EQ(OutcomeOf(accepted), Outcome::Accepted);
    EXPECT_EQ(LinesOf(accepted).size(), kProgramLineLimit);

    const auto refused = ParseProgramFile(atLimit + "\n");
    EXPECT_EQ(OutcomeOf(refused), Outcome::ReadError);
    // The literal is split because the c of "chstens" is a hex digit and would be taken into the
    // escape before it.
    EXPECT_EQ(refused.message(), "zu lang: 100001 Zeilen, h\xc3\xb6" "chstens 100000 Zeilen");
    EXPECT_TRUE(LinesOf(refused).empty());
}

// Opening a fifo without a writer blocks, and the two devices never come to an end, so a reader
// that did not check the file type first would hang here.
TEST_F(RefusedFiles, WhatIsNoRegularFileIsRefusedAtOnce) {
    const auto fifo = dir / "fifo.kvp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), std::string("/dev/zero"), std::string("/dev/urandom")}) {
        const auto content = ReadProgramFile(path);
        EXPECT_EQ(OutcomeOf(content), Outcome::ReadError) << path;
        EXPECT_EQ(content.message(), "keine Datei") << path;
    }
    EXPECT_EQ(ReadProgramFile(dir.string()).message(), SystemReason(EISDIR)) << "a folder keeps the system's reason";
}

// Old and new program both have three lines, so index 2 stays valid and a selection left over from
// the old list would show.
TEST(ProgramFile, ApplyingReplacesTheListAndSelectsLineZero) {
    VectorLineList list({"PROGRAMM", " alt", "ENDE."});
    list.SetSelected(2, true);
    list.SetCurrentLine(2);
    ApplyProgramFile(*ParseProgramFile("[Wekta]\r\nPROGRAMM\r\n Zahl = 1\r\nENDE.\r\n"), list);
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"PROGRAMM", " Zahl = 1", "ENDE."}));
    EXPECT_EQ(list.CurrentLine(), 0);
    EXPECT_TRUE(list.IsSelected(0));
    EXPECT_FALSE(list.IsSelected(2));
}

} // namespace
