// Choosing an experiment and its parameters as the command line and the dialog do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "experiments/catalogue.h"

using namespace kelvara::experiments;

namespace {

// Looks the parameter up by its exact key and returns a reference to the catalogue's entry. A
// mistyped key throws with the key as its text, which fails the test at once; the experiment name
// has no such check, so it must be one the catalogue knows.
const Parameter& ParameterOf(const char* experiment, const char* key) {
    for (const auto& p : FindExperiment(experiment)->parameters)
        if (std::string(p.key) == key) return p;
    throw std::logic_error(key);
}

// The texts go through ParseValue alone, which reads without checking the range: "-5" for R yields
// -5 although its range starts at 100 Ohm. An empty optional marks text that must be refused.
TEST(Parameters, ValuesTakeAPointOrACommaAndAPrefixWhereThereIsAUnit) {
    struct Case {
        const char* experiment;
        const char* key;
        const char* text;
        std::optional<double> value;
    };
    // The parameter decides what a letter means: "1m" is 1e-3 for R, but 1 for pendel's L, whose
    // unit is m; "500mm" is then 500 * 1e-3 = 0.5. Case counts for prefixes (1M is 1e6) but not
    // for choices, which read as their index: RECHTECK gives 2, while the bare index "1" is
    // refused. The last literal is split because C is a hex digit and would otherwise join the
    // escape before it.
    const Case cases[] = {
        {"rc", "R", "4,7k", 4.7e3},      {"rc", "R", "4.7k", 4.7e3},   {"rc", "R", "470", 470},
        {"rc", "R", "1M", 1e6},          {"rc", "R", "10 kOhm", 1e4},  {"rc", "R", "1m", 1e-3},
        {"rc", "R", " 22k ", 22e3},      {"rc", "R", "-5", -5},        {"rc", "R", "abc", {}},
        {"rc", "R", "", {}},             {"rc", "R", "4,7x", {}},      {"rc", "R", "1,2,3", {}},
        {"rc", "R", "k", {}},            {"rc", "R", "4,7kk", {}},     {"rc", "R", "10 kF", {}},
        {"rc", "C", "470u", 470e-6},     {"rc", "C", "470\xB5", 470e-6}, {"rc", "C", "100n", 100e-9},
        {"rc", "C", "470 uF", 470e-6},   {"rc", "C", "1F", 1},         {"rc", "C", ",5m", 0.5e-3},
        {"pendel", "L", "1m", 1},        {"pendel", "L", "500mm", 0.5}, {"pendel", "L", "0,5", 0.5},
        {"generator", "form", "dreieck", 1}, {"generator", "form", "RECHTECK", 2},
        {"generator", "form", "zickzack", {}}, {"generator", "form", "1", {}},
        {"temperatur", "seed", "5", 5},  {"temperatur", "seed", "5k", {}}, {"temperatur", "luefter", "2,5", 2.5},
        {"temperatur", "Tu", "20 \xB0" "C", 20},
    };
    for (const auto& c : cases) {
        const auto value = ParseValue(ParameterOf(c.experiment, c.key), c.text);
        // ASSERT rather than EXPECT, since both optionals are dereferenced below on the strength
        // of this match.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.key << "=" << c.text;
        if (value) {
            // The tolerance scales with the expected value, from 1e-6 at 1M down to 1e-19 at 100n;
            // no fixed one would suit both.
            EXPECT_NEAR(*value, *c.value, 1e-12 * std::fabs(*c.value)) << c.key << "=" << c.text;
        }
    }
}

TEST(Parameters, ValuesAreShownWithTheDecimalCommaAndTheirUnit) {
    struct Case {
        const char* experiment;
        const char* key;
        double value;
        const char* text;
    };
    // The prefix is picked to leave a handy number: 0.47e-3 F is shown as 470 with micro, not as
    // 0,47 with milli. L takes none, so 0.25 stays "0,25 m". The seed must keep all ten digits,
    // and a choice's index comes out as its name.
    const Case cases[] = {
        {"rc", "R", 10e3, "10 kOhm"},    {"rc", "R", 4.7e3, "4,7 kOhm"}, {"rc", "R", 100, "100 Ohm"},
        {"rc", "R", 10e6, "10 MOhm"},    {"rc", "C", 100e-6, "100 \xB5" "F"}, {"rc", "C", 1e-9, "1 nF"},
        {"rc", "C", 1, "1 F"},           {"rc", "C", 0.47e-3, "470 \xB5" "F"}, {"pendel", "L", 0.25, "0,25 m"},
        {"temperatur", "Tu", -20, "-20 \xB0" "C"}, {"generator", "form", 2, "rechteck"},
        {"temperatur", "seed", 2147483647, "2147483647"}, {"pendel", "d", 0.01, "0,01 1/s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatValue(ParameterOf(c.experiment, c.key), c.value), c.text);
    }
}

TEST(Parameters, EveryDefaultReadsBackAndLiesInItsRange) {
    // Walks the whole catalogue, so a new experiment or parameter is covered here without a case
    // of its own.
    for (const ExperimentKind* kind : Experiments())
        for (const auto& p : kind->parameters) {
            EXPECT_LE(p.min, p.defaultValue) << kind->name << " " << p.key;
            EXPECT_LE(p.defaultValue, p.max) << kind->name << " " << p.key;
            const auto back = ParseValue(p, FormatValue(p, p.defaultValue));
            ASSERT_TRUE(back) << kind->name << " " << p.key << " " << FormatValue(p, p.defaultValue);
            // Looser than the 1e-12 used for typed values, which leaves room for digits lost in
            // the text. A default of 0 gets a tolerance of 0 and must come back exactly.
            EXPECT_NEAR(*back, p.defaultValue, 1e-9 * std::fabs(p.defaultValue)) << kind->name << " " << p.key;
            // The ends are checked as text: if formatting rounded one outward, the limit shown to
            // the user would itself be refused.
            EXPECT_TRUE(RefusalOf(p, FormatValue(p, p.min)).empty()) << kind->name << " " << p.key;
            EXPECT_TRUE(RefusalOf(p, FormatValue(p, p.max)).empty()) << kind->name << " " << p.key;
            if (!p.choices.empty()) {
                // Choices are stored as indices from 0, so the upper end is the last index: sinus,
                // dreieck and rechteck give 3 - 1 = 2.
                EXPECT_EQ(p.max, static_cast<double>(p.choices.size() - 1)) << p.key;
            }
        }
}

TEST(Parameters, AChoiceIsRefusedInOneLineNamingWhatIsWrongAndWhatIsAllowed) {
    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* refusal;
    };
    // A number outside the range gets the range alone (5G is 5e9, above 10 MOhm), while unreadable
    // text adds "keine Zahl". "R=" counts as an assignment with an empty value, but "R" and "=5"
    // lack a part and are no assignment. A good first value does not shield a bad second one for
    // the same parameter.
    const Case cases[] = {
        {"xyz", {}, "unbekannter Versuch \"xyz\": erlaubt sind rc, temperatur, ampel, pendel, generator und aufzug"},
        {"", {}, "unbekannter Versuch \"\": erlaubt sind rc, temperatur, ampel, pendel, generator und aufzug"},
        {"rc", {"X=1"}, "Versuch rc: unbekannter Parameter \"X\": erlaubt sind R und C"},
        {"rc", {"R=5G"}, "Versuch rc: R=5G: erlaubt sind 100 Ohm bis 10 MOhm"},
        {"rc", {"R=99"}, "Versuch rc: R=99: erlaubt sind 100 Ohm bis 10 MOhm"},
        {"rc", {"C=0"}, "Versuch rc: C=0: erlaubt sind 1 nF bis 1 F"},
        {"rc", {"R=10k", "R=abc"}, "Versuch rc: R=abc: keine Zahl; erlaubt sind 100 Ohm bis 10 MOhm"},
        {"rc", {"R"}, "Versuch rc: \"R\" ist keine Zuweisung NAME=WERT; Parameter: R und C"},
        {"rc", {"=5"}, "Versuch rc: \"=5\" ist keine Zuweisung NAME=WERT; Parameter: R und C"},
        {"rc", {"R="}, "Versuch rc: R=: keine Zahl; erlaubt sind 100 Ohm bis 10 MOhm"},
        {"generator", {"form=zickzack"}, "Versuch generator: form=zickzack: erlaubt sind sinus, dreieck und rechteck"},
        {"generator", {"f=51"}, "Versuch generator: f=51: erlaubt sind 0,01 Hz bis 50 Hz"},
        {"temperatur", {"seed=1,5"}, "Versuch temperatur: seed=1,5: erlaubt sind ganze Zahlen von 0 bis 2147483647"},
        {"temperatur", {"Tu=-21"}, "Versuch temperatur: Tu=-21: erlaubt sind -20 \xB0" "C bis 50 \xB0" "C"},
        {"pendel", {"phi0=90"}, "Versuch pendel: phi0=90: erlaubt sind -80 \xB0 bis 80 \xB0"},
    };
    for (const auto& c : cases) {
        const auto choice = ChooseExperiment(c.name, c.params);
        EXPECT_FALSE(choice) << c.refusal;
        // The whole message is compared, so a change to the catalogue's order, ranges or wording
        // has to be carried into the table.
        EXPECT_EQ(choice.message(), c.refusal);
    }
}

TEST(Parameters, AChoiceKeepsTheValuesGivenAndTheDefaultsOfTheRest) {
    // Names match without regard to case, so "r=1k" replaces "R=4,7k" and R ends at 1000, not
    // 4700.
    const auto choice = ChooseExperiment("RC", {"R=4,7k", "r=1k", "C=470u"});
    ASSERT_TRUE(choice) << choice.message();
    EXPECT_STREQ(choice->Kind().name, "rc");
    EXPECT_DOUBLE_EQ(choice->Get("R"), 1e3) << "the last value given counts";
    EXPECT_DOUBLE_EQ(choice->Get("C"), 470e-6);
    const auto plain = ChooseExperiment("temperatur", {});
    ASSERT_TRUE(plain);
    // Exact comparison: a default altered even in its last bits on the way would fail here.
    for (const auto& p : plain->Kind().parameters) EXPECT_EQ(plain->Get(p.key), p.defaultValue) << p.key;
}

TEST(Parameters, TheListingNamesEveryExperimentWithItsParametersDefaultsAndRanges) {
    const std::vector<std::string> lines = ExperimentListing();
    for (const auto& line : lines) EXPECT_LE(line.size(), 79u) << line;
    // Finds a line by its full text and yields lines.end() if there is none, so a stray space
    // counts as missing.
    auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
    for (const ExperimentKind* kind : Experiments()) {
        EXPECT_NE(at(std::string(kind->name) + ": " + kind->title), lines.end()) << kind->name;
        for (const auto& p : kind->parameters) {
            std::string head = std::string("  --param ") + p.key + "=WERT  " + p.label;
            // Tests the first character of a C string: an empty unit leaves out the "in" part, and
            // a null one is not allowed.
            if (*p.unit) head += std::string(" in ") + p.unit;
            const auto line = at(head);
            ASSERT_NE(line, lines.end()) << head;
            // Guards the dereference below, as a heading found on the very last line has nothing
            // after it.
            ASSERT_NE(line + 1, lines.end());
            EXPECT_EQ(*(line + 1), "      Vorgabe " + FormatValue(p, p.defaultValue) + ", erlaubt " + RangeText(p));
        }
    }
    // One entry spelled out in full. The loop above builds its expectations with FormatValue and
    // RangeText, so an error in those could appear on both sides and go unnoticed there.
    const auto r = at("  --param R=WERT  Widerstand in Ohm");
    ASSERT_NE(r, lines.end());
    EXPECT_EQ(*(r + 1), "      Vorgabe 10 kOhm, erlaubt 100 Ohm bis 10 MOhm");
}

} // namespace
