/*
 * Checks the Windows-1252 conversions in both directions, as a round trip and against fixed
 * strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/cp1252.h"

using namespace kelvara;

TEST(Cp1252, EveryByteSurvivesTheTripToUtf8AndBack) {
    std::string all;
    // Starts at 1, so the zero byte is not covered.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, TheUndefinedBytesAreTheirOwnCodePoints) {
    EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(Utf8ToCp1252("\u0081\u008D\u008F\u0090\u009D"), "\x81\x8D\x8F\x90\x9D");
    // The other C1 code points are not Windows-1252 characters.
    EXPECT_EQ(Utf8ToCp1252("\u0080\u0085\u009F"), "???");
    // These bytes do map elsewhere: 0x80 is the euro sign, U+20AC.
    EXPECT_EQ(Cp1252ToUtf8("\x80\xE4\x9F"), "\u20AC\u00E4\u0178");
    EXPECT_EQ(Utf8ToCp1252("\u20AC\u00E4\u0178"), "\x80\xE4\x9F");
}
