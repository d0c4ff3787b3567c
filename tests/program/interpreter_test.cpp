/*
 * Runs small programs through InterpreterRig, or sets the interpreter's public state and calls its
 * evaluators directly. Whole programs go through Program(), which adds the frame lines and leading
 * blanks, and the rig converts them from UTF-8 to Windows-1252; texts handed to the evaluators are
 * already in capitals and in that encoding. Time passes only when a test moves the fake clock, so
 * waits and the program's clock can be checked exactly. Zahl, counters, pending waits and the
 * random sequence live on in an interpreter, which is why each whole program gets a rig of its
 * own.
 */
#include <gtest/gtest.h>

#include "common/cp1252.h"
#include "interpreter_fixture.h"

using namespace kelvara;
using kelvara::test::InterpreterRig;
using kelvara::test::Program;

namespace {

// In simulation at clock 0: input A reads 127, input B 254, the input byte 127.
struct ProgramCase {
    const char* name;
    // Without PROGRAMM and ENDE., which Program() adds; tabs are written out because skipping a
    // block relies on them.
    std::vector<std::string> body;
    // In UTF-8 and in capitals, since Schreibe puts out its text in capitals.
    std::vector<std::string> expectOutput;
    int expectOutputs = -1; // the output byte afterwards; -1: not looked at
    bool noBlank = false;   // the body lines stand without their leading blank
};

// Zahl keeps the low byte: 253 + 5 = 258 gives 2, 3 - 5 = -2 gives 254, and 200 * 2 = 400 gives
// 144. An empty operand is the pattern that changes nothing, so "Zahl +" on 9 adds 9 and gives 18.
// The pattern IOXT on outputs 15 sets bit 3, clears bit 2, keeps bit 1 and toggles bit 0, giving
// 0b1010. A loop tests its condition after the body, so steps of 3 pass 3, 6 and 9 and stop at 12.
const ProgramCase kPrograms[] = {
    {"adding wraps", {"Zahl = 253", "Zahl + 5", "Schreibe Zahl"}, {"2"}},
    {"subtracting wraps", {"Zahl = 3", "Zahl - 5", "Schreibe Zahl"}, {"254"}},
    {"multiplying wraps", {"Zahl = 200", "Zahl * 2", "Schreibe Zahl"}, {"144"}},
    {"assigning keeps the low byte", {"Zahl = 300", "Schreibe Zahl"}, {"44"}},
    {"a bit pattern changes the named bits", {"Zahl = 255", "Zahl = OIOI", "Schreibe Zahl"}, {"245"}},
    {"integer division truncates", {"Zahl = 100", "Zahl / 7", "Schreibe Zahl"}, {"14"}},
    {"dividing by zero leaves the value", {"Zahl = 7", "Zahl / 0", "Schreibe Zahl"}, {"7"}},
    {"an unknown value assigns 255", {"Zahl = Quark", "Schreibe Zahl"}, {"255"}},
    {"an empty value is the pattern of the base", {"Zahl = 9", "Zahl +", "Schreibe Zahl"}, {"18"}},
    {"Zufallswert is read whole", {"Zahl = Zufallswert", "Zahl = Zufallswert", "Schreibe Zahl"}, {"8"}},
    {"a value beginning with 0 is 0", {"Zahl = 5", "Zahl = 0X", "Schreibe Zahl"}, {"0"}},
    {"Zahl compared with an input", {"Wenn Zahl < A-Eingang Dann", "\tSchreibe kleiner", "Sonst", "EndeWenn"},
     {"KLEINER"}},
    {"B-Eingang compared with A-Eingang", {"Wenn B-Eingang > A-Eingang Dann", "\tSchreibe b", "Sonst", "EndeWenn"},
     {"B"}},
    {"source words are replaced inside other words", {"Zahl = 5", "Schreibe ZahlEN"}, {"5EN"}},
    {"writing reads inputs", {"Schreibe A-Eingang B-Eingang Eingänge"}, {"127 254 127"}},
    {"small letters are recognised", {"zahl = 4", "schreibe zahl"}, {"4"}},
    {"a capital umlaut is not the output byte", {"AUSGÄNGE = 5"}, {}, 0},
    {"the output byte", {"Ausgänge = 5"}, {}, 5},
    {"the output byte keeps its low bits", {"Ausgänge = 300"}, {}, 44},
    {"an unknown output byte writes nothing", {"Ausgänge = 5", "Ausgänge = Quark"}, {}, 5},
    {"an output pattern applies to the outputs", {"Ausgänge = 15", "Ausgänge = IOXT"}, {}, 0b1010},
    {"one output set, toggled, cleared",
     {"Ausgang 3 = I", "Ausgang 1 = T", "Ausgang 1 = T", "Ausgang 0 = T", "Ausgang 3 = O"},
     {},
     1},
    {"a random output", {"Ausgang Zufallswert = T"}, {}, 1},
    {"a line without its blank is read one off", {"Ausgang 3 = I"}, {}, 1, true},
    {"an operator read one off is none", {"Zahl = 5", "Schreibe Zahl"}, {"AHL"}, -1, true},
    {"an output byte read one off is the outputs themselves", {"Ausgänge = 5"}, {}, 0, true},
    {"A-AUSGANG leaves the digital outputs and Zahl", {"Zahl = 5", "A-AUSGANG = 100", "Schreibe Zahl"}, {"5"}, 0},
    {"Zahl inside a Schreibe line has no effect", {"Schreibe Zahl = 5"}, {"0 = 5"}},
    {"ENDE. inside a text ends after writing", {"Schreibe ENDE.", "Schreibe nie"}, {"ENDE."}},
    {"Neues Blatt inside a text clears first", {"Schreibe a", "Schreibe Neues Blatt"}, {"NEUES BLATT"}},
    {"a loop counts its passes",
     {"Wiederhole", "\tZahl + 1", "Bis Durchläufe = 10", "Schreibe Durchläufe", "Schreibe Zahl"},
     {"10", "10"}},
    {"a loop with a condition on Zahl", {"Wiederhole", "\tZahl + 3", "Bis Zahl > 10", "Schreibe Zahl"}, {"12"}},
    {"nested loops keep their own counters",
     {"Wiederhole", "\tWiederhole", "\t\tZahl + 1", "\tBis Durchläufe = 3", "Bis Durchläufe = 2", "Schreibe Zahl"},
     {"6"}},
    {"a false condition runs the Sonst part",
     {"Zahl = 1", "Wenn Zahl = 2 Dann", "\tSchreibe ja", "Sonst", "\tSchreibe nein", "EndeWenn", "Schreibe fertig"},
     {"NEIN", "FERTIG"}},
    {"a true condition skips the Sonst part",
     {"Zahl = 2", "Wenn Zahl = 2 Dann", "\tSchreibe ja", "Sonst", "\tSchreibe nein", "EndeWenn", "Schreibe fertig"},
     {"JA", "FERTIG"}},
    {"inner blocks are passed over by their tab count",
     {"Wenn Zahl = 1 Dann", "\tWenn Zahl = 0 Dann", "\t\tSchreibe innen", "\tSonst", "\tEndeWenn", "Sonst",
      "\tSchreibe aussen", "EndeWenn"},
     {"AUSSEN"}},
    {"a false condition without Sonst goes to EndeWenn",
     {"Wenn Zahl > 0 Dann", "\tSchreibe nie", "EndeWenn", "Schreibe danach"},
     {"DANACH"}},
    {"a block without its end ends the program", {"Wenn Zahl > 0 Dann", "\tSchreibe nie"}, {}},
    {"Eingänge against a pattern tests the named bit",
     {"Wenn Eingänge = XXXXXXXI Dann", "\tSchreibe an", "Sonst", "EndeWenn"},
     {"AN"}},
    {"one input", {"Wenn Eingang 7 = O Dann", "\tSchreibe aus", "Sonst", "EndeWenn"}, {"AUS"}},
    {"the start button", {"Wenn STARTTASTER = 0 Dann", "\tSchreibe los", "Sonst", "EndeWenn"}, {"LOS"}},
    {"a Bis without a loop goes on", {"Bis Zahl = 1", "Schreibe weiter"}, {"WEITER"}},
    {"a Sonst without a block goes on", {"Sonst", "Schreibe weiter"}, {"WEITER"}},
    {"an EndeWenn without a block goes on", {"EndeWenn", "EndeWenn", "Schreibe weiter"}, {"WEITER"}},
    {"an invalid wait sets none", {"Warte abc Sekunden", "Schreibe weiter"}, {"WEITER"}},
    {"a condition of no known kind is false", {"Wenn Quark = 1 Dann", "\tSchreibe nie", "Sonst", "EndeWenn"}, {}},
};

TEST(Interpreter, RunsEachProgramToItsExpectedOutput) {
    for (const auto& c : kPrograms) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = Program(c.body);
        // Replaces each body line with its bare text; the offset of one skips PROGRAMM at index 0.
        if (c.noBlank)
            for (size_t i = 0; i < c.body.size(); ++i) lines[i + 1] = c.body[i];
        InterpreterRig rig(lines);
        // Run returns -1 when the step limit is reached, so a positive count means that the
        // program came to an end. A failure here leaves the whole test, and the programs after it
        // are not run.
        ASSERT_GT(rig.Run(), 0);
        std::vector<std::string> expect;
        // The rig's output holds Windows-1252 bytes, so the expectation needs the same conversion.
        for (const auto& e : c.expectOutput) expect.push_back(Utf8ToCp1252(e));
        EXPECT_EQ(rig.output.lines, expect);
        // An expected 0 is compared as well, which matters for the programs that must leave the
        // outputs untouched.
        if (c.expectOutputs >= 0) {
            EXPECT_EQ(rig.device.GetDigitalOutputs(), c.expectOutputs);
        }
    }
}

TEST(Interpreter, AppliesBitPatternsFromTheLastLetterOn) {
    const struct {
        int base;
        const char* pattern;
        int expect;
    } cases[] = {
        {255, "OIOI", 245}, {0, "I", 1},       {1, "T", 0},          {6, "TX", 4},
        {0, "", 0},         {200, "", 200},    {15, "XXXXXXXXO", 14}, {0, "IIIIIIIIIIII", 255},
        {-1, "O", 254},     {0, "IOOOOOOO", 128},
    };
    InterpreterRig rig({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(rig.interpreter.ApplyBitPattern(c.base, c.pattern), c.expect);
    }
}

// Numbers are not cut to a byte here: 300 and -5 come back whole, and the wrapping happens on
// assignment. -1 means not understood, which also covers a leading blank and a number too large
// for an int; assigned to Zahl it becomes the 255 seen in the program table. A source name is
// found inside a longer text, and A-EINGANG wins over ZAHL. The umlaut stays small in otherwise
// capital text, because that is the form recognised.
TEST(Interpreter, EvaluatesValuesInTheirOrder) {
    const struct {
        const char* text;
        int expect;
    } cases[] = {
        {"0", 0},       {"007", 7},     {"0X", 0},          {"-5", -5}, {"+12", 12},           {"300", 300},
        {"QUARK", -1},  {"", -1},       {"ZAHL", 42},       {" 5", -1}, {"A-EINGANG", 127},    {"B-EINGANG", 254},
        {"C-EINGANG", 254}, {"D-EINGANG", 127}, {"EING\xE4NGE", 127},   {"ZAHL A-EINGANG", 127},
        {"99999999999", -1},
    };
    InterpreterRig rig({});
    // 42 is expected for no other text in the table, so only reading Zahl can produce it.
    rig.interpreter.Zahl = 42;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rig.interpreter.EvalValue(c.text), c.expect);
    }
}

// The second round would differ if the sequence were shared between interpreters instead of
// starting anew in each. The second value, 8, is also what the program table expects after two
// assignments of Zufallswert.
TEST(Interpreter, RandomValuesFollowTheSameSequenceAfterEveryLaunch) {
    for (int launch = 0; launch < 2; ++launch) {
        InterpreterRig rig({});
        std::vector<int> values;
        for (int i = 0; i < 6; ++i) values.push_back(rig.interpreter.RandomValue(256));
        EXPECT_EQ(values, (std::vector<int>{0, 8, 220, 51, 69, 171}));
    }
}

TEST(Interpreter, ARandomOutputTogglesOutputsInTheLaunchSequence) {
    // Random outputs 0..7 of a fresh launch: 0, 0, 6, 1, 2, 5.
    InterpreterRig rig(Program({"Wiederhole", "\tAusgang Zufallswert = T", "Bis Durchläufe = 6"}));
    ASSERT_GT(rig.Run(), 0);
    // Output 0 is drawn twice and so toggled back off, leaving bits 6, 1, 2 and 5, or 64 + 2 + 4 +
    // 32 = 102.
    EXPECT_EQ(rig.device.GetDigitalOutputs(), (1 << 6) ^ (1 << 1) ^ (1 << 2) ^ (1 << 5));
}

TEST(Interpreter, AWaitIsSpentInTheStepsThatFollowIt) {
    // One second at a pause of 500 ms: the line after it runs about 1.5 s later.
    InterpreterRig rig(Program({"Warte 1 Sekunden", "Schreibe danach"}));
    EXPECT_TRUE(rig.Step()); // PROGRAMM
    EXPECT_TRUE(rig.Step()); // Warte
    EXPECT_EQ(rig.interpreter.WaitMs, 1000);
    rig.clock.Advance(500);
    EXPECT_TRUE(rig.Step());
    // Half a second has passed and WaitMs still shows the full second; it is not counted down in
    // pieces of 500 ms.
    EXPECT_EQ(rig.interpreter.WaitMs, 1000);
    rig.clock.Advance(500);
    EXPECT_TRUE(rig.Step());
    EXPECT_EQ(rig.interpreter.WaitMs, 0);
    // The step that brings WaitMs to 0 runs no program line. Schreibe has to wait for the next
    // step, at 1500 ms.
    EXPECT_TRUE(rig.output.lines.empty());
    rig.clock.Advance(500);
    EXPECT_TRUE(rig.Step());
    EXPECT_EQ(rig.output.lines, std::vector<std::string>{"DANACH"});
}

// 0.0625 s is 62.5 ms and rounds down to 62, while 0,1875 s is 187.5 ms and rounds up to 188; both
// fractions are exact in binary, so these are true halves. Extra text before Sekunden, or a
// missing Sekunden, sets no wait. 1e9 seconds exceeds the range and is held at the largest
// int32_t.
TEST(Interpreter, ReadsTheSecondsOfAWaitWithCommaOrPointAndRoundsHalvesToEven) {
    const struct {
        const char* line;
        int32_t expect;
    } cases[] = {
        {" Warte 1,5 Sekunden", 1500},    {" Warte 0.0625 Sekunden", 62}, {" Warte 0,1875 Sekunden", 188},
        {" Warte  2 Sekunden", 2000},     {" Warte 2 x Sekunden", 0},    {" Warte 2", 0},
        {" Warte 1e9 Sekunden", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The list has no PROGRAMM line, so the wait stands at index 0 and a single step reaches
        // it.
        InterpreterRig rig({c.line, "ENDE."});
        rig.interpreter.CurrentLine = 0;
        rig.Step();
        EXPECT_EQ(rig.interpreter.WaitMs, c.expect);
    }
}

TEST(Interpreter, APendingWaitIsSpentBeforeTheNextStartRunsLineZero) {
    InterpreterRig rig(Program({"Warte 2 Sekunden"}));
    rig.Step();
    rig.Step();
    rig.interpreter.ResetRun(0); // Stop, then Start
    rig.clock.Advance(1000);
    EXPECT_TRUE(rig.Step());
    EXPECT_EQ(rig.interpreter.MarkedLine, 0); // no line ran
    EXPECT_EQ(rig.interpreter.CurrentLine, 0);
    rig.clock.Advance(1000);
    EXPECT_TRUE(rig.Step());
    EXPECT_EQ(rig.interpreter.WaitMs, 0);
}

// The clock starts at 1000, so at 3500 it shows 2500 ms as "2,5", without trailing zeros. Uhr Stop
// at 4234 freezes it at 3234 ms, and both later lines write that value although the time has gone
// on to 9000.
TEST(Interpreter, WritesTheClockInSecondsWithTheGivenSeparator) {
    InterpreterRig rig(Program({"Uhr Start", "Schreibe Zeit", "Uhr Stop", "Schreibe Zeit", "Schreibe Zeit"}), NumberFormat{','});
    rig.clock.Set(1000);
    rig.Step();
    rig.Step(); // Uhr Start at 1000
    rig.clock.Set(3500);
    rig.Step(); // 2,5 s
    rig.clock.Set(4234);
    rig.Step(); // stopped at 3,234 s
    rig.clock.Set(9000);
    rig.Step();
    rig.Step();
    EXPECT_EQ(rig.output.lines, (std::vector<std::string>{"2,5", "3,234", "3,234"}));
}

// The clock stands at 3000 - 1000 = 2000 ms, or 2 s. A comma in the number makes the condition
// false even though 2 is more than 1,5, and so does a missing or unknown operator.
TEST(Interpreter, ComparesTheClockAsANumberWithAPoint) {
    const struct {
        const char* condition;
        bool expect;
    } cases[] = {
        {"ZEIT > 1.5 SEKUNDEN", true}, {"ZEIT < 1.5", false}, {"ZEIT = 2", true},
        {"ZEIT > 1,5", false},         {"ZEIT", false},       {"ZEIT ? 1", false},
    };
    InterpreterRig rig({});
    // Sets what Uhr Start would otherwise set, so that a condition can be evaluated without
    // running a program.
    rig.interpreter.ClockRunning = true;
    rig.interpreter.ClockStartMs = 1000;
    rig.clock.Set(3000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(rig.interpreter.EvalCondition(c.condition), c.expect);
    }
}

TEST(Interpreter, KeyPressedConsumesAtMostOneKeyAndPassesOverShiftAndTheLocks) {
    InterpreterRig rig({});
    for (int k : {1, 2, 16, 20, 144, 145}) rig.keys.keys[static_cast<size_t>(k)] = 0x80;
    EXPECT_FALSE(rig.interpreter.KeyPressed());
    EXPECT_EQ(rig.keys.keys[16], 0x80); // passed over, not cleared
    rig.keys.keys['A'] = 0x80;
    rig.keys.keys['B'] = 0x01; // the toggle bit alone counts too
    EXPECT_TRUE(rig.interpreter.KeyPressed());
    EXPECT_EQ(rig.keys.keys['A'], 0);
    EXPECT_EQ(rig.keys.keys['B'], 0x01);
    // The first call took 'A' and left 'B' for this one. The third call finds nothing, although
    // the six codes passed over are still set.
    EXPECT_TRUE(rig.interpreter.KeyPressed());
    EXPECT_FALSE(rig.interpreter.KeyPressed());
}

// Keys held before the first step must not end the loop. Two are set because KeyPressed takes just
// one per call: if the start dropped only one, the other would satisfy Bis within the 20 steps.
// 'Y' comes after the start, so it counts and the loop ends.
TEST(Interpreter, StartingAProgramDropsEarlierKeyPresses) {
    InterpreterRig rig(Program({"Wiederhole", "Bis Tastendruck", "Schreibe taste"}));
    rig.keys.keys['X'] = 0x80;
    rig.keys.keys[' '] = 0x80;
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(rig.Step());
    EXPECT_TRUE(rig.output.lines.empty());
    rig.keys.keys['Y'] = 0x80;
    EXPECT_GT(rig.Run(5), 0);
    EXPECT_EQ(rig.output.lines, std::vector<std::string>{"TASTE"});
}

TEST(Interpreter, SignalTonRingsOncePerLine) {
    InterpreterRig rig(Program({"SignalTon", "SignalTon"}));
    rig.Run();
    EXPECT_EQ(rig.keys.beeps, 2);
}

TEST(Interpreter, MarksTheRunningLineAndDeselectsTheOneBefore) {
    InterpreterRig rig(Program({"Zahl = 1", "Zahl = 2"}));
    rig.Step();
    rig.Step();
    EXPECT_TRUE(rig.list.IsSelected(1));
    EXPECT_FALSE(rig.list.IsSelected(0));
    rig.interpreter.MarkLines = false;
    rig.Step();
    EXPECT_TRUE(rig.list.IsSelected(1)); // the line marked last stays
    EXPECT_FALSE(rig.list.IsSelected(2));
    EXPECT_EQ(rig.interpreter.MarkedLine, 2);
    rig.interpreter.MarkLines = true;
    rig.Step();
    EXPECT_TRUE(rig.list.IsSelected(3));
    EXPECT_TRUE(rig.list.IsSelected(1));
}

// 101 open loops fit. That run takes 104 steps: PROGRAMM, the 101 loops, Schreibe and ENDE. With
// 102 loops the last Wiederhole ends the program at step 103, before Schreibe is reached. LoopTop
// must stay at 100 or below even then, or the counters would be indexed out of range.
TEST(Interpreter, MoreLoopsThanTheStackHoldsEndTheProgramInOrder) {
    for (int loops : {101, 102}) {
        SCOPED_TRACE(loops);
        std::vector<std::string> body(static_cast<size_t>(loops), "Wiederhole");
        body.push_back("Schreibe voll");
        InterpreterRig rig(Program(body));
        EXPECT_EQ(rig.Run(), loops == 101 ? loops + 3 : loops + 1);
        EXPECT_EQ(rig.output.lines.size(), loops == 101 ? 1u : 0u);
        EXPECT_LE(rig.interpreter.LoopTop, 100);
    }
}

// Zahl starts at 0, so each condition is true and each block is entered and left open. The step
// counts follow the same sum as for loops, but IfDepth may reach 101 where LoopTop stops at 100.
TEST(Interpreter, MoreOpenBlocksThanTheStackHoldsEndTheProgramInOrder) {
    for (int blocks : {101, 102}) {
        SCOPED_TRACE(blocks);
        std::vector<std::string> body(static_cast<size_t>(blocks), "Wenn Zahl = 0 Dann");
        body.push_back("Schreibe voll");
        InterpreterRig rig(Program(body));
        EXPECT_EQ(rig.Run(), blocks == 101 ? blocks + 3 : blocks + 1);
        EXPECT_EQ(rig.output.lines.size(), blocks == 101 ? 1u : 0u);
        EXPECT_LE(rig.interpreter.IfDepth, 101);
    }
}

// Running out of lines, a missing block end and "ende." within a text all count as Ended; only an
// overfull loop or block stack gives NestingFull. The steps before the last one return Continue,
// so the result is read after Run has finished.
TEST(Interpreter, TheLastStepTellsWhyTheProgramEnded) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        StepResult expect;
    } cases[] = {
        {"the end line", Program({"Zahl = 1"}), StepResult::Ended},
        {"past the last line", {"PROGRAMM", " Zahl = 1"}, StepResult::Ended},
        {"a block without its end", Program({"Wenn Zahl = 1 Dann"}), StepResult::Ended},
        {"an end inside a text", Program({"Schreibe ende.", "Zahl = 1"}), StepResult::Ended},
        {"too many loops", Program(std::vector<std::string>(102, "Wiederhole")), StepResult::NestingFull},
        {"too many blocks", Program(std::vector<std::string>(102, "Wenn Zahl = 0 Dann")), StepResult::NestingFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InterpreterRig rig(c.lines);
        ASSERT_GT(rig.Run(), 0);
        EXPECT_EQ(rig.lastResult, c.expect);
    }
}

TEST(Interpreter, ACurrentLineBeyondAnEditedListEndsTheProgram) {
    InterpreterRig rig(Program({"Zahl = 1", "Zahl = 2"}));
    rig.Step();
    rig.Step();
    // The higher index goes first, so that index 2 still names the same line for the second call.
    // CurrentLine is 2 by then, one past the two lines left.
    rig.list.Delete(3);
    rig.list.Delete(2);
    EXPECT_FALSE(rig.Step());
    // The deleted "Zahl = 2" must not have run, so Zahl keeps the 1 from the step before.
    EXPECT_EQ(rig.interpreter.Zahl, 1);
    rig.interpreter.CurrentLine = -4;
    EXPECT_FALSE(rig.Step());
}

// A fresh interpreter reads the pass count as 0. Afterwards LoopTop picks the counter: entry 1
// holds 4, which is more than 3.5, so the comparison accepts fractions although passes are whole
// numbers.
TEST(Interpreter, ConditionsOnTheLoopPassSeeTheInnermostLoop) {
    InterpreterRig rig({});
    EXPECT_TRUE(rig.interpreter.EvalCondition(" DURCHL\xE4UFE = 0"));
    rig.interpreter.LoopTop = 1;
    rig.interpreter.LoopPassCounter[1] = 4;
    EXPECT_TRUE(rig.interpreter.EvalCondition(" DURCHL\xE4UFE > 3.5"));
    EXPECT_FALSE(rig.interpreter.EvalCondition(" DURCHL\xE4UFE = ZAHL"));
}

} // namespace
