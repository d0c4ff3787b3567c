/*
 * Checks how a fit is put into words and numbers, and the table of models behind it. One example
 * fit goes through the readout for the chart, the list of lines and the JSON object, and each
 * result is compared with exact text. The rounding and unit rules that the readable forms share
 * are tested on their own with small tables. The JSON is the exception: it takes no number format
 * and keeps full precision.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/fit_text.h"

namespace kelvara {
namespace {

const NumberFormat comma{','};

// C is held at 0 with no error, so each text form has to show both a fitted and a held parameter.
FitResult Charging() {
    FitResult f;
    f.Model = FitModelKind::Aufladung;
    f.Parameters = {{4.98123, 0.0123, false}, {1.00234, 0.00412, false}, {0.0, 0.0, true}};
    f.R2 = 0.99981;
    f.Points = 500;
    f.From = 0.0;
    f.To = 9.98;
    return f;
}

// The error is cut to one digit and the value follows it: 0.0123 becomes 0,01, so 4.98123 is shown
// to two decimals. An error of 0.0096 rounds to 0,01, and the value must drop to two decimals with
// it. Zeros at the end stay, as in -0,000550, since they show how far the value is known.
TEST(ValueWithError, RoundsToTheErrorsFirstDigit) {
    const struct {
        FittedParameter p;
        const char* text;
    } cases[] = {
        {{4.98123, 0.0123, false}, "4,98 ± 0,01"},
        {{1.00234, 0.00412, false}, "1,002 ± 0,004"},
        {{1.00234, 0.0096, false}, "1,00 ± 0,01"},      // the error rounds up a place
        {{1818.2, 24.0, false}, "1818 ± 24"},           // no decimals, no digits dropped
        {{-0.000550156, 7.27e-6, false}, "-0,000550 ± 0,000007"},
        {{0.0, 0.0, true}, "0,00"},
        {{2.5, 0.0, true}, "2,50"},
        {{0.0012345, 0.0, true}, "0,001234"},            // small fixed values keep four digits
        {{3.0, 0.0, false}, "3,00"},                      // an exact fit has no error to show
    };
    for (const auto& c : cases) EXPECT_EQ(ValueWithError(c.p, comma), c.text);
    EXPECT_EQ(ValueWithError({1.00234, 0.00412, false}, PlainNumbers), "1.002 ± 0.004");
}

// Digits before the decimal mark are not replaced by zeros: 98765.4 to three digits stays 98765.
// Leading zeros do not count, so -0.000123456 keeps 123, and 0 gets two decimals as if it had one
// leading digit.
TEST(Significant, KeepsTheDigitsAskedFor) {
    EXPECT_EQ(Significant(0.520345, 4, comma), "0,5203");
    EXPECT_EQ(Significant(1234.56, 4, comma), "1235");
    EXPECT_EQ(Significant(98765.4, 3, comma), "98765");
    EXPECT_EQ(Significant(-0.000123456, 3, comma), "-0,000123");
    EXPECT_EQ(Significant(0, 3, comma), "0,00");
}

// The readout uses the symbol τ and shows R² to four digits, 0.99981 as 0,9998.
TEST(FitReadout, NamesTheModelEachParameterWithItsUnitAndRSquared) {
    EXPECT_EQ(FitReadout(Charging(), {"s", "V"}, comma),
              "Aufladung: A = 4,98 ± 0,01 V; τ = 1,002 ± 0,004 s; C = 0,00 V (fest); R² = 0,9998");
}

TEST(FitLines, UseTheAsciiKeysThenRSquaredAndThePoints) {
    EXPECT_EQ(FitLines(Charging(), {"s", "V"}, comma),
              (std::vector<std::string>{"A = 4,98 ± 0,01 V", "tau = 1,002 ± 0,004 s", "C = 0,00 V (fest)",
                                        "R² = 0,9998", "Punkte = 500"}));
    // A plain table has no units.
    EXPECT_EQ(FitLines(Charging(), {}, PlainNumbers)[1], "tau = 1.002 ± 0.004");
}

// V per V stays V/V, but V per V² is shortened to 1/V. The inverse of seconds reads Hz, of other
// units 1/V. Without axis units the text is empty, except for radians, which do not depend on the
// axes.
TEST(ParameterUnitText, FollowsTheAxes) {
    const FitUnits yt{"s", "V"}, xy{"V", "V"}, none{};
    using U = ParameterUnit;
    const struct {
        U unit;
        FitUnits axes;
        const char* text;
    } cases[] = {{U::Y, yt, "V"},        {U::YPerX, yt, "V/s"}, {U::YPerX, xy, "V/V"}, {U::YPerXX, yt, "V/s²"},
                 {U::YPerXX, xy, "1/V"}, {U::X, yt, "s"},       {U::PerX, yt, "Hz"},   {U::PerX, xy, "1/V"},
                 {U::Radian, yt, "rad"}, {U::Radian, none, "rad"}, {U::YPerX, none, ""}, {U::Y, none, ""}};
    for (const auto& c : cases) EXPECT_EQ(ParameterUnitText(c.unit, c.axes), c.text);
}

TEST(FitJson, IsOneObjectInFullPrecision) {
    EXPECT_EQ(FitJson(Charging()),
              "{\"model\": \"aufladung\", \"parameters\": {"
              "\"A\": {\"value\": 4.98123, \"error\": 0.0123, \"fixed\": false}, "
              "\"tau\": {\"value\": 1.00234, \"error\": 0.00412, \"fixed\": false}, "
              "\"C\": {\"value\": 0, \"error\": 0, \"fixed\": true}}, "
              "\"r2\": 0.99981, \"points\": 500, \"from\": 0.0, \"to\": 9.98}");
    FitResult precise = Charging();
    // The sum is not the double nearest to 0.3 and needs 17 digits; fewer would read back as
    // another number.
    precise.Parameters[0].Value = 0.1 + 0.2; // 0.30000000000000004 survives
    precise.To = 10;
    EXPECT_NE(FitJson(precise).find("\"value\": 0.30000000000000004"), std::string::npos);
    // A whole bound keeps its decimal, 10.0, while a whole parameter value is written as plain 0
    // above.
    EXPECT_NE(FitJson(precise).find("\"to\": 10.0}"), std::string::npos);
}

TEST(FitModels, HaveTheirNamesFormulasAndKeys) {
    const struct {
        const char* name;
        const char* german;
        const char* formula;
        std::vector<std::string> keys;
    } rows[] = {{"gerade", "Gerade", "y = m·x + b", {"m", "b"}},
                {"ursprung", "Ursprungsgerade", "y = m·x", {"m"}},
                {"parabel", "Parabel", "y = a·x² + b·x + c", {"a", "b", "c"}},
                {"abfall", "Exponentieller Abfall", "y = A·e^(−x/τ) + C", {"A", "tau", "C"}},
                {"aufladung", "Aufladung", "y = A·(1 − e^(−x/τ)) + C", {"A", "tau", "C"}},
                {"sinus", "Sinus", "y = A·sin(2π·f·x + φ) + C", {"A", "f", "phi", "C"}}};
    // The sizes must match, so adding a model without a row here fails the test.
    ASSERT_EQ(FitModels().size(), std::size(rows));
    for (const auto& r : rows) {
        const FitModel* m = FindModel(r.name);
        ASSERT_NE(m, nullptr) << r.name;
        EXPECT_STREQ(m->German, r.german);
        EXPECT_STREQ(m->Formula, r.formula);
        std::vector<std::string> keys;
        // Keys are collected in the model's order, which is also the order of parameter values in
        // requests and results.
        for (const FitParameter& p : m->Parameters) keys.push_back(p.Key);
        EXPECT_EQ(keys, r.keys);
    }
    // The search is case-sensitive and goes by the internal name, not the German one.
    EXPECT_EQ(FindModel("Gerade"), nullptr);
}

// Values follow the key order: {2, 1} at 3 is 2·3 + 1 = 7, and the parabola gives 4 + 4 + 3 = 11.
// At x = τ the exponential is e^-1. A frequency of 0.25 at x = 1 is a quarter period, so the sine
// is 1 and the result 2 + 1 = 3; rounding in π calls for a tolerance.
TEST(FitModels, EvaluateTheirFormulas) {
    EXPECT_DOUBLE_EQ(Evaluate(FitModelKind::Gerade, {2, 1}, 3), 7);
    EXPECT_DOUBLE_EQ(Evaluate(FitModelKind::Ursprung, {2}, 3), 6);
    EXPECT_DOUBLE_EQ(Evaluate(FitModelKind::Parabel, {1, 2, 3}, 2), 11);
    EXPECT_DOUBLE_EQ(Evaluate(FitModelKind::Abfall, {4, 2, 1}, 2), 4 * std::exp(-1.0) + 1);
    EXPECT_DOUBLE_EQ(Evaluate(FitModelKind::Aufladung, {4, 2, 1}, 2), 4 * (1 - std::exp(-1.0)) + 1);
    EXPECT_NEAR(Evaluate(FitModelKind::Sinus, {2, 0.25, 0, 1}, 1), 3, 1e-15);
}

} // namespace
} // namespace kelvara
