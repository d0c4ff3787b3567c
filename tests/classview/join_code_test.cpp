/*
 * Checks the join code by its properties, as its value changes from draw to draw: form, variety,
 * and a comparison that is exact in every digit and in length.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "classview/join_code.h"

namespace kelvara {
namespace {

TEST(JoinCode, IsSixDigits) {
    for (int i = 0; i < 50; ++i) {
        const std::string code = NewJoinCode();
        ASSERT_EQ(code.size(), 6u);
        for (const char c : code) EXPECT_TRUE(c >= '0' && c <= '9') << code;
    }
}

TEST(JoinCode, IsMadeAnewEachTime) {
    std::set<std::string> codes;
    for (int i = 0; i < 20; ++i) codes.insert(NewJoinCode());
    // Twenty draws of a million with fewer than 15 different would be a broken source.
    EXPECT_GE(codes.size(), 15u);
}

TEST(JoinCode, MatchesOnlyItself) {
    struct Row {
        const char* given;
        bool matches;
    };
    // "42917" lacks only the leading zero, so a comparison as numbers would wrongly accept it.
    const Row rows[] = {{"042917", true},  {"042918", false}, {"142917", false}, {"04291", false},
                        {"0429170", false}, {"", false},      {"42917", false}};
    for (const Row& r : rows) EXPECT_EQ(JoinCodeMatches(r.given, "042917"), r.matches) << r.given;
    // Two empty texts are equal, yet must not count as a match.
    EXPECT_FALSE(JoinCodeMatches("", ""));
}

} // namespace
} // namespace kelvara
