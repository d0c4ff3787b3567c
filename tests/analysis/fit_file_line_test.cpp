/*
 * Checks the one-line text form of a chart fit in both directions. A shared example is compared
 * with the exact string, then written with either decimal mark and read back field by field.
 * Broken lines must yield no value at all.
 */
#include <gtest/gtest.h>

#include "analysis/fit_file_line.h"

namespace kelvara {
namespace {

ChartFit Charging() {
    ChartFit f;
    f.Channel = 'B';
    f.Result.Model = FitModelKind::Aufladung;
    // 1/3 has no exact decimal form, so it comes back equal only if enough digits are written. The
    // third parameter is held, which the line shows as (fest) in place of an error.
    f.Result.Parameters = {{4.98123, 0.0123, false}, {1.0 / 3, 0.00412, false}, {0, 0, true}};
    f.Result.R2 = 0.99981;
    f.Result.Points = 500;
    f.Result.From = 0;
    f.Result.To = 9.98;
    return f;
}

TEST(FitFileLine, WritesEveryNumberInFullPrecision) {
    EXPECT_EQ(FitFileLine(Charging(), ','),
              "aufladung; Kanal B; von 0 bis 9,98; A = 4,98123 ± 0,0123; tau = 0,3333333333333333 ± 0,00412; "
              "C = 0 (fest); R² = 0,99981; Punkte = 500");
}

TEST(FitFileLine, ReadsBackWhatItWroteWithEitherMark) {
    // The reader is not told the mark, so it has to accept 9,98 and 9.98 alike.
    for (char mark : {',', '.'}) {
        const auto read = ReadFitFileLine(FitFileLine(Charging(), mark));
        ASSERT_TRUE(read.has_value()) << mark;
        const ChartFit want = Charging();
        EXPECT_EQ(read->Channel, 'B');
        EXPECT_EQ(read->Result.Model, want.Result.Model);
        ASSERT_EQ(read->Result.Parameters.size(), 3u);
        for (size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(read->Result.Parameters[j].Value, want.Result.Parameters[j].Value);
            EXPECT_EQ(read->Result.Parameters[j].Error, want.Result.Parameters[j].Error);
            EXPECT_EQ(read->Result.Parameters[j].Fixed, want.Result.Parameters[j].Fixed);
        }
        EXPECT_EQ(read->Result.R2, want.Result.R2);
        EXPECT_EQ(read->Result.Points, 500);
        EXPECT_EQ(read->Result.From, 0);
        EXPECT_EQ(read->Result.To, 9.98);
    }
}

TEST(FitFileLine, RefusesWhatIsNoFit) {
    const std::string good = FitFileLine(Charging(), ',');
    // In order: empty text, an unknown model, a line cut before its point count, channel E, a
    // bound that is no number, b before m, a negative error and a count in words.
    for (const std::string& bad :
         {std::string(), std::string("kreis; Kanal A"), good.substr(0, good.size() - 5),
          std::string("gerade; Kanal E; von 0 bis 1; m = 1 ± 0; b = 0 ± 0; R² = 1; Punkte = 3"),
          std::string("gerade; Kanal A; von x bis 1; m = 1 ± 0; b = 0 ± 0; R² = 1; Punkte = 3"),
          std::string("gerade; Kanal A; von 0 bis 1; b = 1 ± 0; m = 0 ± 0; R² = 1; Punkte = 3"),
          std::string("gerade; Kanal A; von 0 bis 1; m = 1 ± -1; b = 0 ± 0; R² = 1; Punkte = 3"),
          std::string("gerade; Kanal A; von 0 bis 1; m = 1 ± 0; b = 0 ± 0; R² = 1; Punkte = drei")})
        EXPECT_FALSE(ReadFitFileLine(bad).has_value()) << bad;
    // The same shape with valid parts passes, including an error of 0 and a held b.
    EXPECT_TRUE(ReadFitFileLine("gerade; Kanal A; von 0 bis 1; m = 1 ± 0; b = 0 (fest); R² = 1; Punkte = 3"));
}

} // namespace
} // namespace kelvara
