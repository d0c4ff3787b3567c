/*
 * Checks the editor's text functions against an in-memory line list. ComposeLine and
 * ComposeCondition turn a kind and two texts into a statement or a condition and give an empty
 * string for a value they refuse. InsertLine and InsertBlock take that string, indent it and place
 * it by the current line. RecallLine goes the other way, from a program line to a tab and its
 * words. The edit tests mostly look at the selection as well as the lines, because the next edit
 * starts from it. Umlauts are single bytes such as \xE4, not UTF-8 sequences.
 */
#include <gtest/gtest.h>

#include "program/editor.h"
#include "program/line_list.h"

using namespace kelvara;

namespace {

using Lines = std::vector<std::string>;

// Indexes come out in ascending order, so comparing the result with a one-element vector proves
// both that this line is selected and that no other line is.
std::vector<int> Selected(const VectorLineList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i)
        if (list.IsSelected(i)) out.push_back(i);
    return out;
}

// The list keeps the current line and the selection apart, so both are set here to give the state
// of one chosen line. Some deletion tests set them to different lines on purpose.
VectorLineList ListWithCurrent(Lines lines, int current) {
    VectorLineList list(std::move(lines));
    list.SetCurrentLine(current);
    list.SetSelected(current, true);
    return list;
}

// ---- IsValidValue

struct ValidityCase {
    const char* value;
    bool valid;
};

class IsValidValueCases : public ::testing::TestWithParam<ValidityCase> {};

// The value is printed in quotes on failure, so that an empty one or one with a leading blank,
// such as " 5", can be recognised.
TEST_P(IsValidValueCases, AcceptsSourcesNumbersUpTo255AndPatterns) {
    EXPECT_EQ(IsValidValue(GetParam().value), GetParam().valid) << '"' << GetParam().value << '"';
}

// The pairs mark the borders: 255 passes and 256 fails; 007 passes but 00 does not; signs,
// fractions and leading blanks fail. An empty value counts as valid, which ComposeLine relies on
// below. Case is ignored for plain letters (C-EINGANG passes), but the umlaut must be the
// lower-case byte: EING\xC4NGE is refused while Eing\xE4nge passes.
INSTANTIATE_TEST_SUITE_P(Editor, IsValidValueCases,
                         ::testing::Values(ValidityCase{"0", true}, ValidityCase{"1", true},
                                           ValidityCase{"255", true}, ValidityCase{"256", false},
                                           ValidityCase{"007", true}, ValidityCase{"00", false},
                                           ValidityCase{"-5", false}, ValidityCase{"2,5", false},
                                           ValidityCase{"2.5", false}, ValidityCase{"OIOI", true},
                                           ValidityCase{"oioi", true}, ValidityCase{"xtxt", true},
                                           ValidityCase{"OIOA", false}, ValidityCase{"", true},
                                           ValidityCase{"Zufallswert", true}, ValidityCase{"zahl", true},
                                           ValidityCase{"a-eingang", true}, ValidityCase{"D-Eingang", true},
                                           ValidityCase{"E-Eingang", false}, ValidityCase{"Eing\xE4nge", true},
                                           ValidityCase{"EING\xC4NGE", false}, ValidityCase{"Hallo", false},
                                           ValidityCase{" 5", false}, ValidityCase{"b-eingang", true},
                                           ValidityCase{"C-EINGANG", true}, ValidityCase{"Zeit", false},
                                           ValidityCase{"Durchl\xE4ufe", false}));

// ---- composing

struct ComposeCase {
    // Holds a ct constant when the case goes to ComposeLine and a cd constant when it goes to
    // ComposeCondition; both suites share this struct.
    int k;
    const char* t1;
    const char* t2;
    // Empty when the kind or one of its texts must be refused.
    const char* line;
};

class ComposeLineCases : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeLineCases, WritesTheStatementAsTyped) {
    const auto& c = GetParam();
    EXPECT_EQ(ComposeLine(c.k, c.t1, c.t2), c.line);
}

// A refused value empties the whole line instead of leaving half a statement: "256" fails for both
// ctAusgaenge and ctZahl. An empty value is valid, so ctAusgaenge then gives "Ausg\xE4nge = " with
// nothing behind the sign. Only ctWarte takes a fraction here, and it turns the comma into a
// point, "1,5" to "1.5". ctRun is no statement and yields nothing, whatever texts come with it.
INSTANTIATE_TEST_SUITE_P(
    Editor, ComposeLineCases,
    ::testing::Values(ComposeCase{ctAusgang, "3", "T", "Ausgang 3 = T"},
                      ComposeCase{ctAusgang, "Zufallswert", "I", "Ausgang Zufallswert = I"},
                      ComposeCase{ctAusgaenge, "oioi", "", "Ausg\xE4nge = oioi"},
                      ComposeCase{ctAusgaenge, "256", "", ""},
                      ComposeCase{ctAusgaenge, "", "", "Ausg\xE4nge = "},
                      ComposeCase{ctZahl, "=", "255", "Zahl = 255"},
                      ComposeCase{ctZahl, "+", "256", ""},
                      ComposeCase{ctZahl, "/", "2,5", ""},
                      ComposeCase{ctZahl, "*", "Hallo", ""},
                      ComposeCase{ctZahl, "-", "a-eingang", "Zahl - a-eingang"},
                      ComposeCase{ctWarte, "1,5", "", "Warte 1.5 Sekunden"},
                      ComposeCase{ctWarte, "2", "", "Warte 2 Sekunden"},
                      ComposeCase{ctUhrStart, "", "", "Uhr Start"}, ComposeCase{ctUhrStop, "", "", "Uhr Stop"},
                      ComposeCase{ctNeuesBlatt, "", "", "Neues Blatt"},
                      ComposeCase{ctSignalTon, "", "", "SignalTon"},
                      ComposeCase{ctSchreibe, "Zeit und Zahl", "", "Schreibe Zeit und Zahl"},
                      ComposeCase{ctRun, "x", "y", ""}));

class ComposeConditionCases : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeConditionCases, WritesTheConditionAsTyped) {
    const auto& c = GetParam();
    EXPECT_EQ(ComposeCondition(c.k, c.t1, c.t2), c.line);
}

// Unlike ctWarte, cdZeit keeps the comma as typed: "2,5" stays "Zeit > 2,5 Sekunden".
// cdDurchlaeufe has a limit of its own, with 10 accepted and 1000 refused. The strings carry no
// "Bis" or "Wenn ... Dann"; InsertBlock adds those words.
INSTANTIATE_TEST_SUITE_P(
    Editor, ComposeConditionCases,
    ::testing::Values(ComposeCase{cdTastendruck, "", "", "Tastendruck"},
                      ComposeCase{cdZahl, "<", "255", "Zahl < 255"}, ComposeCase{cdZahl, "<", "256", ""},
                      ComposeCase{cdAEingang, ">", "B-Eingang", "A-Eingang > B-Eingang"},
                      ComposeCase{cdBEingang, "=", "oxxi", "B-Eingang = oxxi"},
                      ComposeCase{cdEingaenge, "=", "15", "Eing\xE4nge = 15"},
                      ComposeCase{cdEingang, "7", "I", "Eingang 7 = I"},
                      ComposeCase{cdZeit, ">", "2,5", "Zeit > 2,5 Sekunden"},
                      ComposeCase{cdDurchlaeufe, "=", "10", "Durchl\xE4ufe = 10"},
                      ComposeCase{cdDurchlaeufe, "=", "1000", ""}));

// ---- indentation and insertion

TEST(Editor, TheIndentationFollowsTheLineInsertedBefore) {
    const VectorLineList list({"PROGRAMM", " Wiederhole", " \tZahl + 1", " Bis Zahl = 5", " Wenn Tastendruck Dann",
                               " \t\tSonst", " \t\tEndeWenn", "ENDE."});
    // Entry i is the prefix for text inserted before line i. It copies that line's own
    // indentation, with one tab more before Bis, Sonst and EndeWenn, because text put there
    // belongs to the body they close. So " Bis" gives one tab and " \t\tSonst" gives three.
    // PROGRAMM and ENDE. have no blank of their own, yet the result is still one blank.
    const char* const expected[] = {" ", " ", " \t", " \t", " ", " \t\t\t", " \t\t\t", " "};
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(IndentPrefix(list, i), expected[i]) << "line " << i;
}

// The new line takes index 1 and pushes ENDE. to 2. Selection and current line move along with
// ENDE., so that a second insertion would land below the first one.
TEST(Editor, ALineBeforeEndeGetsOneBlankAndEndeStaysSelected) {
    auto list = ListWithCurrent({"PROGRAMM", "ENDE."}, 1);
    InsertLine(list, ComposeLine(ctZahl, "=", "255"));
    EXPECT_EQ(list.Lines(), (Lines{"PROGRAMM", " Zahl = 255", "ENDE."}));
    EXPECT_EQ(Selected(list), std::vector<int>{2});
    EXPECT_EQ(list.CurrentLine(), 2);
}

// Nothing may stand above PROGRAMM, so the text goes to index 1 instead of 0. The selection then
// sits on the line after it, " Uhr Start" at 2.
TEST(Editor, WithLineZeroCurrentTheLineGoesAfterProgramm) {
    auto list = ListWithCurrent({"PROGRAMM", " Uhr Start", "ENDE."}, 0);
    InsertLine(list, "SignalTon");
    EXPECT_EQ(list.Lines(), (Lines{"PROGRAMM", " SignalTon", " Uhr Start", "ENDE."}));
    EXPECT_EQ(Selected(list), std::vector<int>{2});
}

// Both compose calls refuse their value and return an empty string. Passing it on must leave lines
// and selection alone, which lets a caller chain the calls without a check between them.
TEST(Editor, AnEmptyTextInsertsNothing) {
    auto list = ListWithCurrent({"PROGRAMM", "ENDE."}, 1);
    InsertLine(list, ComposeLine(ctZahl, "=", "256"));
    InsertBlock(list, ctWiederhole, ComposeCondition(cdZahl, "=", "2,5"));
    EXPECT_EQ(list.Lines(), (Lines{"PROGRAMM", "ENDE."}));
    EXPECT_EQ(Selected(list), std::vector<int>{1});
}

// Inserting the loop at 1 leaves its Bis line selected at 2, not the ENDE. below it. The following
// InsertLine therefore lands inside the loop, and the prefix before a Bis line gives it the extra
// tab. Bis moves on to 3 and stays selected, ready for the next body line.
TEST(Editor, ALoopBeforeEndeHasNoTabsAndItsBodyGetsOne) {
    auto list = ListWithCurrent({"PROGRAMM", "ENDE."}, 1);
    InsertBlock(list, ctWiederhole, ComposeCondition(cdDurchlaeufe, "=", "10"));
    EXPECT_EQ(list.Lines(), (Lines{"PROGRAMM", " Wiederhole", " Bis Durchl\xE4ufe = 10", "ENDE."}));
    EXPECT_EQ(Selected(list), std::vector<int>{2});
    InsertLine(list, "Ausgang 3 = T");
    EXPECT_EQ(list.Line(2), " \tAusgang 3 = T");
    EXPECT_EQ(list.Line(3), " Bis Durchl\xE4ufe = 10");
    EXPECT_EQ(Selected(list), std::vector<int>{3});
}

// Index 3 is a Sonst with one tab, so the block belongs to the outer branch and gets two. Its
// three lines take 3 to 5, and the selection goes to the new Sonst at 4: a line inserted next
// would fall into the new block's first branch.
TEST(Editor, AConditionBlockBeforeAnIndentedSonstGetsTwoTabs) {
    auto list = ListWithCurrent({"PROGRAMM", " Wiederhole", " \tWenn Tastendruck Dann", " \tSonst", " \tEndeWenn",
                                 " Bis Tastendruck", "ENDE."},
                                3);
    InsertBlock(list, ctWenn, ComposeCondition(cdEingang, "2", "O"));
    EXPECT_EQ(list.Lines(),
              (Lines{"PROGRAMM", " Wiederhole", " \tWenn Tastendruck Dann", " \t\tWenn Eingang 2 = O Dann",
                     " \t\tSonst", " \t\tEndeWenn", " \tSonst", " \tEndeWenn", " Bis Tastendruck", "ENDE."}));
    EXPECT_EQ(Selected(list), std::vector<int>{4});
    EXPECT_EQ(list.CurrentLine(), 4);
}

// No current line or selection is set here, and the text still may not end up behind ENDE.
TEST(Editor, WithoutACurrentLineTheTextGoesBeforeTheLastLine) {
    VectorLineList list({"PROGRAMM", " Uhr Start", "ENDE."});
    InsertLine(list, "Uhr Stop");
    EXPECT_EQ(list.Lines(), (Lines{"PROGRAMM", " Uhr Start", " Uhr Stop", "ENDE."}));
}

// ---- deleting

TEST(Editor, DeletingASelectedRunStopsBeforeTheLastLine) {
    VectorLineList list({"PROGRAMM", " a", " b", " c", " d", "ENDE."});
    list.SetCurrentLine(3);
    // The run 3 to 5 includes ENDE., which must survive. Only 3 and 4 go, and ENDE. moves up to 3,
    // where it is selected.
    for (int i = 3; i <= 5; ++i) list.SetSelected(i, true);
    DeleteLines(list);
    EXPECT_EQ(list.Lines(), (Lines{"PROGRAMM", " a", " b", "ENDE."}));
    EXPECT_EQ(Selected(list), std::vector<int>{3});
}

// A range chosen with Shift-click leaves the focus on the line clicked last, either end.
TEST(Editor, DeletingTakesTheWholeSelectedRangeWhereverTheCurrentLineIs) {
    // 1 and 3 are the two ends of the range, 2 lies inside it, and 5 is ENDE., outside the
    // selection. The outcome must be the same for each, so the selection alone decides what is
    // deleted.
    for (const int current : {1, 2, 3, 5}) {
        VectorLineList list({"PROGRAMM", " a", " b", " c", " d", "ENDE."});
        list.SetCurrentLine(current);
        for (int i = 1; i <= 3; ++i) list.SetSelected(i, true);
        DeleteLines(list);
        EXPECT_EQ(list.Lines(), (Lines{"PROGRAMM", " d", "ENDE."})) << "current " << current;
        EXPECT_EQ(Selected(list), std::vector<int>{1}) << "current " << current;
        EXPECT_EQ(list.CurrentLine(), 1) << "current " << current;
    }
}

// The selection has a gap: 1, 2 and 4 go, while " c" at 3 stays. The line below the last one taken
// is " e" at 5; with three lines gone above it, its new index is 5 - 3 = 2.
TEST(Editor, DeletingTakesEverySelectedLineAndSelectsTheOneBelowTheLastTaken) {
    VectorLineList list({"PROGRAMM", " a", " b", " c", " d", " e", "ENDE."});
    list.SetCurrentLine(1);
    list.SetSelected(1, true);
    list.SetSelected(2, true);
    list.SetSelected(4, true);
    DeleteLines(list);
    EXPECT_EQ(list.Lines(), (Lines{"PROGRAMM", " c", " e", "ENDE."}));
    EXPECT_EQ(Selected(list), std::vector<int>{2});
    EXPECT_EQ(list.CurrentLine(), 2);
}

// With everything selected, just the lines between the two ends are taken, wherever the current
// line is.
TEST(Editor, TheFirstAndTheLastLineAreNeverDeleted) {
    for (const int current : {0, 1, 2}) {
        VectorLineList list({"PROGRAMM", " a", "ENDE."});
        list.SetCurrentLine(current);
        for (int i = 0; i < 3; ++i) list.SetSelected(i, true);
        DeleteLines(list);
        EXPECT_EQ(list.Lines(), (Lines{"PROGRAMM", "ENDE."})) << "current " << current;
        EXPECT_EQ(Selected(list), std::vector<int>{1}) << "current " << current;
    }
    // Two lines leave nothing in between, so the list has to come through unchanged.
    auto two = ListWithCurrent({"PROGRAMM", "ENDE."}, 1);
    for (int i = 0; i < 2; ++i) two.SetSelected(i, true);
    DeleteLines(two);
    EXPECT_EQ(two.Lines(), (Lines{"PROGRAMM", "ENDE."}));
}

TEST(Editor, WithNoLineBetweenTheFirstAndTheLastSelectedNothingChanges) {
    auto list = ListWithCurrent({"PROGRAMM", " a", " b", "ENDE."}, 2);
    list.ClearSelection();
    list.SetSelected(0, true);
    DeleteLines(list);
    EXPECT_EQ(list.Lines(), (Lines{"PROGRAMM", " a", " b", "ENDE."}));
    EXPECT_EQ(Selected(list), std::vector<int>{0});
    EXPECT_EQ(list.CurrentLine(), 2);
}

// ---- double click

const std::vector<CommandTabFields> kTabs = {
    {"Ausgang", 2}, {"Ausg\xE4nge", 1}, {"Zahl", 2},     {"Warte", 1},      {"Uhr Start", 0}, {"Uhr Stop", 0},
    {"Neues Blatt", 0}, {"SignalTon", 0}, {"Schreibe", 1}, {"Wiederhole", 0}, {"Wenn", 0},      {"RUN", 0},
};

struct RecallCase {
    // A whole program line, with its leading blank and tabs.
    const char* line;
    // -1 when the line belongs to no tab.
    int tab;
    std::vector<std::string> words;
};

class RecallLineCases : public ::testing::TestWithParam<RecallCase> {};

TEST_P(RecallLineCases, PicksTheTabAndTheWordsOfTheLine) {
    const auto recall = RecallLine(GetParam().line, kTabs);
    EXPECT_EQ(recall.tab, GetParam().tab);
    EXPECT_EQ(recall.words, GetParam().words);
}

// Captions match without regard to case (" uhr stop"), and the words come back in upper case. With
// two fields the sign between them can be dropped, as in "3" and "T", or be a word itself, as in
// "+". For Schreibe with its one field, the last word is kept: "Zahl ist A-Eingang" gives
// "A-EINGANG". Bis, Sonst, EndeWenn and the two frame lines open no tab.
INSTANTIATE_TEST_SUITE_P(
    Editor, RecallLineCases,
    ::testing::Values(RecallCase{" \tAusgang 3 = T", ctAusgang, {"3", "T"}},
                      RecallCase{" Ausg\xE4nge = oioi", ctAusgaenge, {"OIOI"}},
                      RecallCase{" \t\tZahl + Zufallswert", ctZahl, {"+", "ZUFALLSWERT"}},
                      RecallCase{" Warte 2.5 Sekunden", ctWarte, {"2.5"}},
                      RecallCase{" Schreibe Zahl ist A-Eingang", ctSchreibe, {"A-EINGANG"}},
                      RecallCase{" uhr stop", ctUhrStop, {}},
                      RecallCase{" Wenn Zahl = 5 Dann", ctWenn, {}},
                      RecallCase{" Wiederhole", ctWiederhole, {}},
                      RecallCase{" Bis Tastendruck", -1, {}}, RecallCase{" \tSonst", -1, {}},
                      RecallCase{" EndeWenn", -1, {}}, RecallCase{"PROGRAMM", -1, {}},
                      RecallCase{"ENDE.", -1, {}}, RecallCase{"", -1, {}}));

} // namespace
