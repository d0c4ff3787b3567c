#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "recorders/text_copy.h"

using namespace kelvara;

TEST(TextCopy, EveryLineEndsWithCrLf) {
    EXPECT_EQ(CrLfText({"0.00\t1.00", "0.02\t1.02"}), "0.00\t1.00\r\n0.02\t1.02\r\n");
    EXPECT_EQ(CrLfText({}), "");
}

TEST(TextCopy, TwoDecimalsWithTheSeparatorOfTheLocale) {
    EXPECT_EQ(FormatF(2.345678), "2.35");
    EXPECT_EQ(FormatF(12345.0), "12345.00");
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
#ifdef KELVARA_TEST_LOCALE_DIR
    setenv("LOCPATH", KELVARA_TEST_LOCALE_DIR, 1);
#endif
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale on this machine";
    const std::string german = FormatF(12345.678);
    const std::string small = FormatF(0.98);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(german, "12345,68"); // no thousands separator
    EXPECT_EQ(small, "0,98");
}
