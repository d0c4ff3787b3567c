/*
 * Runs a made-up command through the option parser and compares exit code, both outputs and the
 * stored values. Parse builds the command line around an Outcome, whose fields the options and
 * callbacks write to directly, and catches the output in temporary files. The first table fixes
 * which words are refused and with what text, the second what accepted words leave behind. An exit
 * of -1 means that the command may go on, 0 that help was shown and 2 that a word was refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/option_parser.h"
#include "common/german_c_numbers.h"

using namespace kelvara;
using namespace kelvara::cli;

namespace {

void Usage(std::FILE* out) { std::fputs("USAGE\n", out); }

std::string ReadBack(std::FILE* f) {
    std::string text;
    // The stream was just written to; C demands a repositioning before it is read.
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

// What a command of the table below was left with, and what it said.
struct Outcome {
    int exit = -1;
    std::string out, err;
    bool flag = false;
    // -100 lies outside the ranges of both number options, so a value that was never stored shows
    // up as such.
    int whole = -100;
    double decimal = -100;
    std::string text;
    std::vector<std::string> operands;
};

// Takes the words by value because argv needs pointers to writable characters; they stay valid
// until the end of the function.
Outcome Parse(std::vector<std::string> words) {
    Outcome o;
    const CommandLine line{
        .name = "kelvara-cli probe",
        .usage = Usage,
        .options = {Flag("--flag", o.flag), WholeNumber("--whole", -5, 20, o.whole),
                    DecimalNumber("--decimal", 0, 100, o.decimal),
                    Text("--text",
                         [&o](const std::string& v) {
                             // A refusal by the option's own check is printed without the usage,
                             // since the option itself was known.
                             if (v == "nein") return Status::Failed("--text nein: nicht erlaubt");
                             // An empty message makes the parser fall back on the refuse text,
                             // with the name alone and the usage: "--text=" is reported as
                             // unbekannte Angabe "--text".
                             if (v.empty()) return Status::Failed("");
                             o.text = v;
                             return Status::Ok();
                         })},
        .operand =
            [&o](const std::string& w) {
                if (w == "zuviel") return Status::Failed("zweite Datei \"zuviel\"");
                o.operands.push_back(w);
                return Status::Ok();
            },
        .refuse = [](const std::string& w) { return "unbekannte Angabe \"" + w + "\""; },
        .finish = [&o] { return o.flag && o.text == "braucht-flag" ? Status::Failed("--flag und --text beißen sich")
                                                                   : Status::Ok(); },
    };
    std::vector<char*> argv;
    // There is no program name in front: the first word of the row is argv[0] and is parsed as
    // well.
    for (auto& w : words) argv.push_back(w.data());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    o.exit = ParseCommandLine(line, static_cast<int>(argv.size()), argv.data(), out, err);
    o.out = ReadBack(out);
    o.err = ReadBack(err);
    std::fclose(out);
    std::fclose(err);
    return o;
}

TEST(OptionParser, TakesEachFormAndRefusesWithTheCommandsWords) {
    struct Case {
        std::vector<std::string> words;
        int exit;
        std::string err; // whole standard error
    };
    // A value is split off at the first "=", so "--text=a=b" stores "a=b". Numbers are taken
    // strictly: spaces, a plus sign, hex, inf and nan are refused, and the message repeats the
    // value as it was typed. Words are judged from left to right, so "-h" before "--bogus" still
    // shows the help, while "--bogus" before "--help" is an error. After "--" even "--help" is an
    // operand.
    const Case cases[] = {
        {{}, -1, ""},
        {{"--flag"}, -1, ""},
        {{"--whole", "7"}, -1, ""},
        {{"--whole=7"}, -1, ""},
        {{"--whole", "-5"}, -1, ""},
        {{"--text="}, 2, "kelvara-cli probe: unbekannte Angabe \"--text\"\nUSAGE\n"},
        {{"--text", "a=b"}, -1, ""},
        {{"--text=a=b"}, -1, ""},
        {{"--whole"}, 2, "kelvara-cli probe: --whole: der Wert fehlt; erlaubt sind -5 bis 20\nUSAGE\n"},
        {{"--text"}, 2, "kelvara-cli probe: --text: der Wert fehlt\nUSAGE\n"},
        {{"--whole", "21"}, 2, "kelvara-cli probe: --whole 21: erlaubt sind -5 bis 20\n"},
        {{"--whole=0x1"}, 2, "kelvara-cli probe: --whole 0x1: erlaubt sind -5 bis 20\n"},
        {{"--whole", " 1"}, 2, "kelvara-cli probe: --whole  1: erlaubt sind -5 bis 20\n"},
        {{"--whole", "1 "}, 2, "kelvara-cli probe: --whole 1 : erlaubt sind -5 bis 20\n"},
        {{"--whole", "+1"}, 2, "kelvara-cli probe: --whole +1: erlaubt sind -5 bis 20\n"},
        {{"--whole", "1.0"}, 2, "kelvara-cli probe: --whole 1.0: erlaubt sind -5 bis 20\n"},
        {{"--decimal", "0x10"}, 2, "kelvara-cli probe: --decimal 0x10: erlaubt sind 0 bis 100\n"},
        {{"--decimal", " 5"}, 2, "kelvara-cli probe: --decimal  5: erlaubt sind 0 bis 100\n"},
        {{"--decimal", "1,2,3"}, 2, "kelvara-cli probe: --decimal 1,2,3: erlaubt sind 0 bis 100\n"},
        {{"--decimal", "1,2.3"}, 2, "kelvara-cli probe: --decimal 1,2.3: erlaubt sind 0 bis 100\n"},
        {{"--decimal", "inf"}, 2, "kelvara-cli probe: --decimal inf: erlaubt sind 0 bis 100\n"},
        {{"--decimal", "nan"}, 2, "kelvara-cli probe: --decimal nan: erlaubt sind 0 bis 100\n"},
        {{"--decimal", "100,5"}, 2, "kelvara-cli probe: --decimal 100,5: erlaubt sind 0 bis 100\n"},
        {{"--decimal", ""}, 2, "kelvara-cli probe: --decimal : erlaubt sind 0 bis 100\n"},
        {{"--text", "nein"}, 2, "kelvara-cli probe: --text nein: nicht erlaubt\n"},
        {{"--flag=1"}, 2, "kelvara-cli probe: unbekannte Angabe \"--flag=1\"\nUSAGE\n"},
        {{"--bogus"}, 2, "kelvara-cli probe: unbekannte Angabe \"--bogus\"\nUSAGE\n"},
        {{"--bogus=3"}, 2, "kelvara-cli probe: unbekannte Angabe \"--bogus=3\"\nUSAGE\n"},
        {{"-x"}, 2, "kelvara-cli probe: unbekannte Angabe \"-x\"\nUSAGE\n"},
        {{"a", "zuviel"}, 2, "kelvara-cli probe: zweite Datei \"zuviel\"\nUSAGE\n"},
        {{"--flag", "--text", "braucht-flag"}, 2, "kelvara-cli probe: --flag und --text beißen sich\nUSAGE\n"},
        {{"--help"}, 0, ""},
        {{"-h", "--bogus"}, 0, ""},
        {{"--bogus", "--help"}, 2, "kelvara-cli probe: unbekannte Angabe \"--bogus\"\nUSAGE\n"},
        {{"--", "--help"}, -1, ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& w : c.words) shown += "[" + w + "]";
        SCOPED_TRACE(shown);
        const Outcome o = Parse(c.words);
        EXPECT_EQ(o.exit, c.exit);
        EXPECT_EQ(o.err, c.err);
        // The usage goes to standard output only when it was asked for; with a refusal it is part
        // of standard error.
        EXPECT_EQ(o.out, c.exit == 0 ? "USAGE\n" : "");
    }
}

TEST(OptionParser, StoresWhatWasGiven) {
    struct Case {
        std::vector<std::string> words;
        bool flag;
        int whole;
        double decimal;
        std::string text;
        std::vector<std::string> operands;
    };
    // An option given twice keeps the last value: 20, then 3. A word after "--text" is its value
    // even if it looks like an option, and a single "-" is an operand. Only the first "--" ends
    // the options; a second one is an operand itself. "1,5" and "1.5" style decimals are both
    // read, and "1e2" gives 100, which shows that the upper bound belongs to the range.
    const Case cases[] = {
        {{}, false, -100, -100, "", {}},
        {{"--flag", "--whole", "-5"}, true, -5, -100, "", {}},
        {{"--whole=20", "--whole", "3"}, false, 3, -100, "", {}},
        {{"--decimal", "1,5"}, false, -100, 1.5, "", {}},
        {{"--decimal=1.25"}, false, -100, 1.25, "", {}},
        {{"--decimal", "1e2"}, false, -100, 100, "", {}},
        {{"--decimal", ".5"}, false, -100, 0.5, "", {}},
        {{"--text", "--flag"}, false, -100, -100, "--flag", {}},
        {{"--text", "-"}, false, -100, -100, "-", {}},
        {{"a.kvp", "--flag", "b"}, true, -100, -100, "", {"a.kvp", "b"}},
        {{"-"}, false, -100, -100, "", {"-"}},
        {{"--", "--flag", "-h", "--whole=3"}, false, -100, -100, "", {"--flag", "-h", "--whole=3"}},
        {{"--flag", "--", "--", "x"}, true, -100, -100, "", {"--", "x"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& w : c.words) shown += "[" + w + "]";
        SCOPED_TRACE(shown);
        const Outcome o = Parse(c.words);
        // After a refusal the stored values mean nothing, so the test ends here and prints what
        // the parser said.
        ASSERT_EQ(o.exit, -1) << o.err;
        EXPECT_EQ(o.flag, c.flag);
        EXPECT_EQ(o.whole, c.whole);
        EXPECT_DOUBLE_EQ(o.decimal, c.decimal);
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.operands, c.operands);
    }
}

// The comma is taken whatever the C library's locale says, as the trigger's volts are.
TEST(OptionParser, NumbersReadTheSameWhenTheCLibraryTakesTheGermanComma) {
    // Has to live until the end of the test, so that both numbers are read under the German
    // locale.
    kelvara::test::GermanCNumbers german;
    if (!german.ok) GTEST_SKIP() << "no German locale";
    // Under that locale the C library's strtod would stop at the point in "1.5" and return 1, and
    // in the usual C locale it would do the same at the comma in "1,5".
    for (const char* text : {"1.5", "1,5"}) {
        SCOPED_TRACE(text);
        double v = 0;
        EXPECT_TRUE(ParseNumber(text, 0, 10, v));
        EXPECT_DOUBLE_EQ(v, 1.5);
    }
}

} // namespace
