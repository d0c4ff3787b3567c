/*
 * Runs LoadProgramFile on real files in a temporary directory. An accepted file must replace the
 * lines first and then restart the program, either through an interpreter or through a function of
 * the host; a refused or missing file must touch neither.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "interpreter_fixture.h"
#include "program/program_file_outcome.h"
#include "program/load_program_file.h"

using namespace kelvara;
using namespace kelvara::test;
using kelvara::test::InterpreterRig;

namespace {

class LoadProgramFileTest : public ::testing::Test {
protected:
    // Binary mode keeps the \r\n bytes as given on every platform. The stream is a temporary, so
    // the file is flushed and closed before the path is returned and read.
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Built anew for each test, since the framework constructs one fixture object per test. The
    // test is already current at that point, so its name is available and keeps the directories
    // apart.
    std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("kelvara-load-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(d);
        return d;
    }();
};

TEST_F(LoadProgramFileTest, AnAcceptedFileReplacesTheProgramAndTheNextStepBeginsIt) {
    InterpreterRig rig({"PROGRAMM", " Zahl = 5", "ENDE."});
    // Two steps carry the old program past " Zahl = 5", so there is a position and a value for the
    // load to reset.
    rig.Step();
    rig.Step();
    const auto path = Write("a.wkt", "[Wekta]\r\nLine=10\r\n\r\nPROGRAMM\r\n Schreibe Zahl\r\nENDE.\r\n");
    EXPECT_EQ(OutcomeOf(LoadProgramFile(path, rig.list, rig.interpreter)), Outcome::Accepted);
    EXPECT_EQ(rig.list.Lines(), (std::vector<std::string>{"PROGRAMM", " Schreibe Zahl", "ENDE."}));
    EXPECT_TRUE(rig.list.IsSelected(0));
    EXPECT_EQ(rig.interpreter.CurrentLine, 0);
    rig.Run();
    // "0" and not "5": the restart cleared Zahl along with the position. The header lines before
    // PROGRAMM did not reach the list.
    EXPECT_EQ(rig.output.lines, std::vector<std::string>{"0"});
}

TEST_F(LoadProgramFileTest, ARefusedOrMissingFileChangesNothing) {
    const struct {
        const char* name;
        const char* bytes; // nullptr: the file does not exist
        Outcome expect;
    } cases[] = {
        {"plain.kvp", "PROGRAMM\r\nENDE.\r\n", Outcome::NoHeader},
        {"noprogram.kvp", "[Wekta]\r\nDatei=\r\n", Outcome::NoProgramLine},
        {"missing.kvp", nullptr, Outcome::ReadError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InterpreterRig rig({"PROGRAMM", " Zahl = 5", "ENDE."});
        rig.Step();
        rig.Step();
        const std::string path = c.bytes ? Write(c.name, c.bytes) : (dir / c.name).string();
        const ProgramFileContent result = LoadProgramFile(path, rig.list, rig.interpreter);
        EXPECT_EQ(OutcomeOf(result), c.expect);
        EXPECT_EQ(rig.list.Count(), 3);
        // Still where the two steps left it, so no restart took place.
        EXPECT_EQ(rig.interpreter.CurrentLine, 2);
        if (c.expect == Outcome::ReadError) {
            EXPECT_FALSE(result.message().empty());
        }
    }
}

TEST_F(LoadProgramFileTest, AHostsOwnRestartRunsOnceAfterTheFileReplacedTheProgram) {
    const auto accepted = Write("a.kvp", "[Wekta]\r\nPROGRAMM\r\n Zahl = 1\r\nENDE.\r\n");
    const auto refused = Write("b.kvp", "PROGRAMM\r\nENDE.\r\n");
    VectorLineList list({"PROGRAMM", "ENDE."});
    std::vector<int> countAtRestart;
    // Records the line count at the moment of the call, which shows both how often the restart ran
    // and whether the new lines were already in place.
    const auto restart = [&] { countAtRestart.push_back(list.Count()); };

    EXPECT_EQ(OutcomeOf(LoadProgramFile(refused, list, restart)), Outcome::NoHeader);
    EXPECT_TRUE(countAtRestart.empty());
    EXPECT_EQ(OutcomeOf(LoadProgramFile(accepted, list, restart)), Outcome::Accepted);
    EXPECT_EQ(countAtRestart, std::vector<int>{3}); // after the lines were replaced
    // A host without a restart of its own still gets the file.
    list.Clear();
    // Calling an empty std::function would throw, so the load has to skip it. The list was cleared
    // first, so the count of 3 can only come from this load.
    EXPECT_EQ(OutcomeOf(LoadProgramFile(accepted, list, std::function<void()>())), Outcome::Accepted);
    EXPECT_EQ(list.Count(), 3);
}

} // namespace
