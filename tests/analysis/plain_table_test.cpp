/*
 * Feeds small tables, written out as strings, to ReadPlainTable and compares either the columns it
 * returns or the message it refuses them with. Two parameterised suites share that pattern, one
 * for accepted and one for refused text, and each case carries its input and its expectation. Two
 * further tests look at the column names and row numbers kept with the data, and at
 * ParseTableNumber on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "analysis/plain_table.h"

namespace kelvara {
namespace {

struct TableCase {
    const char* name;
    std::string text;
    std::vector<std::vector<double>> columns;
};

class PlainTableReads : public ::testing::TestWithParam<TableCase> {};

TEST_P(PlainTableReads, EverySeparatorAndDecimalMark) {
    const auto r = ReadPlainTable(GetParam().text);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->Columns, GetParam().columns);
}

// Stored by column, not by row: the first column is 0 and 0.5, the second 1.25 and -2.
const std::vector<std::vector<double>> kTwo{{0, 0.5}, {1.25, -2}};

// The comma has two roles: in "0;1,25" it is the decimal mark, in "0,1.25" it separates. The byte
// order mark stands in a string literal of its own because a hex escape would otherwise swallow
// the 0 that follows it.
INSTANTIATE_TEST_SUITE_P(
    Separators, PlainTableReads,
    ::testing::Values(TableCase{"Semicolon", "0;1,25\r\n0,5;-2\r\n", kTwo},
                      TableCase{"SemicolonPoint", "0;1.25\n0.5;-2\n", kTwo},
                      TableCase{"Comma", "0,1.25\n0.5,-2\n", kTwo},
                      TableCase{"Tab", "0\t1,25\n0.5\t-2", kTwo},
                      TableCase{"Blanks", "  0    1,25\n0.5 \t -2\n", kTwo},
                      TableCase{"Comments", "# Messung\n0;1,25\n\n# Mitte\n0,5;-2\n", kTwo},
                      TableCase{"NamesFirst", "t in s;U in V\n0;1,25\n0,5;-2\n", kTwo},
                      TableCase{"ByteOrderMark", "\xEF\xBB\xBF" "0;1,25\n0,5;-2\n", kTwo},
                      TableCase{"Exponents", "0 1.25e0\n5E-1 -2e+0\n", kTwo},
                      TableCase{"ThreeColumns", "0;1;2\n1;3;4\n", {{0, 1}, {1, 3}, {2, 4}}},
                      TableCase{"PlusSign", "+0;+1,25\n0,5;-2\n", kTwo}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadTable {
    const char* name;
    std::string text;
    int line;
    const char* message;
};

class PlainTableRefuses : public ::testing::TestWithParam<BadTable> {};

TEST_P(PlainTableRefuses, NamingTheLine) {
    const auto r = ReadPlainTable(GetParam().text);
    ASSERT_FALSE(r.ok());
    const std::string line = "Zeile " + std::to_string(GetParam().line) + ": ";
    // rfind with position 0 matches at the very start or not at all.
    EXPECT_EQ(r.message().rfind(line, 0), 0u) << r.message();
    EXPECT_NE(r.message().find(GetParam().message), std::string::npos) << r.message();
}

// Lines count from 1, with comments included. When no row is found, the line after the last line
// end is named: "# a\n# b\n" gives 3 and the empty text 1. The first row sets the number of
// columns, and just one line of words may precede it. The Binary text is built with its length of
// 8, since a plain C string would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PlainTableRefuses,
    ::testing::Values(BadTable{"NaN", "0;1\n1;nan\n2;3\n", 2, "keine Zahl: „nan“"},
                      BadTable{"Infinity", "0;1\n1;inf\n", 2, "keine Zahl: „inf“"},
                      BadTable{"Overflow", "0;1\n1;1e999\n", 2, "Zahl außerhalb des Bereichs: „1e999“"},
                      BadTable{"Hex", "0;1\n1;0x10\n", 2, "keine Zahl"},
                      BadTable{"TwoMarks", "0;1,2.5\n", 1, "keine Zahl"},
                      BadTable{"CommaDecimalBesideCommaSeparator", "0,1\n0,5,1\n", 2, "3 Spalten statt 2"},
                      BadTable{"OneColumn", "# x\n1\n2\n", 2, "nur eine Spalte"},
                      BadTable{"Ragged", "0;1;2\n1;2\n", 2, "2 Spalten statt 3"},
                      BadTable{"Empty", "", 1, "keine Messwerte"},
                      BadTable{"OnlyComments", "# a\n# b\n", 3, "keine Messwerte"},
                      BadTable{"OnlyNames", "t;U\n", 2, "keine Messwerte"},
                      BadTable{"SecondLineOfWords", "t;U\nx;y\n", 2, "keine Zahl: „x“"},
                      BadTable{"Binary", std::string("0;1\n1;\0\n", 8), 2, "keine Textdatei"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainTable, KeepsTheNamesAndTheLineOfEachRow) {
    const auto r = ReadPlainTable("t;U_A;U_B\n# Kommentar\n0;1;2\n\n1;3;4\n");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->Names, (std::vector<std::string>{"t", "U_A", "U_B"}));
    EXPECT_EQ(r->Lines, (std::vector<int>{3, 5}));
}

TEST(ParseTableNumber, TakesEitherMarkUnlessTheCommaSeparates) {
    double v = 0;
    EXPECT_TRUE(ParseTableNumber(" 2,5 ", v));
    EXPECT_EQ(v, 2.5);
    // With false as third argument the comma is no decimal mark, and 2,5 is refused.
    EXPECT_FALSE(ParseTableNumber("2,5", v, false));
    EXPECT_TRUE(ParseTableNumber("-1e-3", v, false));
    EXPECT_EQ(v, -1e-3);
    // "1.2.3" and "1 2" begin with a good number, so the whole text has to be one, apart from
    // blanks around it.
    for (const char* bad : {"", "-", ".", "1e", "nan", "1.2.3", "1 2"}) EXPECT_FALSE(ParseTableNumber(bad, v)) << bad;
}

} // namespace
} // namespace kelvara
