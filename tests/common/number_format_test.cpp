/*
 * Compares FormatFixed with the C library's printf and checks that its separator comes from the
 * given format, not from the locale. The locale tests switch LC_NUMERIC through a scoped object,
 * which restores it even when a test is skipped.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "common/german_c_numbers.h"
#include "common/number_format.h"

using namespace kelvara;

namespace {

std::string CLibraryFixed(double value, int decimals) {
    // The largest double has 309 digits before the point, so 400 bytes hold it with two decimals.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

} // namespace

TEST(NumberFormat, FixedPointRoundsAsTheCLocalesPrintfDoes) {
    // The reference output depends on the locale, so the comparison means nothing unless "C" is in
    // force.
    ASSERT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C");
    for (int i = -3000; i <= 30000; ++i) {
        const double v = i / 1000.0 + i / 7.0e6; // ties and near-ties of the second decimal
        ASSERT_EQ(FormatFixed(v, 2, PlainNumbers), CLibraryFixed(v, 2)) << v;
    }
    for (double v : {0.125, 0.375, 2.675, 1e15 + 0.5, 1.7976931348623157e308, -0.0})
        EXPECT_EQ(FormatFixed(v, 2, PlainNumbers), CLibraryFixed(v, 2)) << v;
    // An exact tie goes to the even digit: 2.5 gives "2".
    EXPECT_EQ(FormatFixed(2.5, 0, PlainNumbers), "2");
    EXPECT_EQ(FormatFixed(0.1, 3, PlainNumbers), "0.100");
}

TEST(NumberFormat, TheSeparatorIsTheOneGivenWhateverTheCLibrarysLocale) {
    const test::GermanCNumbers german;
    if (!german.ok) GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(FormatFixed(12345.678, 2, PlainNumbers), "12345.68");
    EXPECT_EQ(FormatFixed(12345.678, 2, NumberFormat{','}), "12345,68");
    EXPECT_EQ(FormatFixed(-0.5, 1, NumberFormat{','}), "-0,5");
}

TEST(NumberFormat, TheCLibrarysSeparatorIsReadFromTheLocaleInForce) {
    EXPECT_EQ(CLocaleNumberFormat().decimalSeparator, '.');
    const test::GermanCNumbers german;
    if (!german.ok) GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(CLocaleNumberFormat().decimalSeparator, ',');
}
