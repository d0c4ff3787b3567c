/*
 * Checks that copied text ends each line with CR LF, the last included, and that numbers take
 * their decimal separator from the NumberFormat alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/german_c_numbers.h"
#include "recorders/text_copy.h"

using namespace kelvara;

TEST(TextCopy, EveryLineEndsWithCrLf) {
    EXPECT_EQ(CrLfText({"0.00\t1.00", "0.02\t1.02"}), "0.00\t1.00\r\n0.02\t1.02\r\n");
    EXPECT_EQ(CrLfText({}), "");
}

TEST(TextCopy, TwoDecimalsWithTheSeparatorGivenWhateverTheCLibrarysLocale) {
    // These two come before the locale change and so also run where the rest is skipped.
    EXPECT_EQ(FormatF(2.345678, PlainNumbers), "2.35");
    EXPECT_EQ(FormatF(12345.0, PlainNumbers), "12345.00");
    const test::GermanCNumbers german;
    if (!german.ok) GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(FormatF(12345.678, NumberFormat{','}), "12345,68"); // no thousands separator
    EXPECT_EQ(FormatF(0.98, NumberFormat{','}), "0,98");
    EXPECT_EQ(FormatF(0.98, PlainNumbers), "0.98");
}
