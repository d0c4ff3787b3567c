/*
 * Checks that a Result holds either a value or a failure with message and code, and that its
 * Status carries the same failure without the value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/result.h"

using namespace kelvara;

namespace {

TEST(Result, CarriesTheValueOrTheReason) {
    const Result<int> seven = 7;
    ASSERT_TRUE(seven);
    EXPECT_EQ(*seven, 7);
    EXPECT_STREQ(seven.reason(), "");
    const Result<int> none = Status::Failed("silent");
    EXPECT_FALSE(none);
    EXPECT_EQ(none.value_or(-1), -1);
    EXPECT_STREQ(none.reason(), "silent");
    EXPECT_TRUE(Status::Ok());
    EXPECT_STREQ(Status::Failed("gone").reason(), "gone");
}

// A message is built at run time and outlives what it was built from.
TEST(Result, KeepsAMessageBuiltAtRunTimeWithItsCode) {
    struct Case {
        int line;
        int code;
    };
    // The code 0 is among the failures on purpose: whether a Result failed must not be worked out
    // from its code.
    for (const Case c : {Case{1, 0}, Case{12, 3}, Case{100000, -1}}) {
        // why is destroyed when the lambda returns, so the checks below hold only if the failure
        // owns a copy of the text.
        Result<std::vector<int>> r = [&] {
            std::string why = "Zeile " + std::to_string(c.line) + ": keine Zahl";
            return Result<std::vector<int>>(Status::Failed(why, c.code));
        }();
        ASSERT_FALSE(r);
        EXPECT_EQ(r.message(), "Zeile " + std::to_string(c.line) + ": keine Zahl");
        EXPECT_EQ(r.code(), c.code);
        const Status s = r.status();
        EXPECT_FALSE(s);
        EXPECT_EQ(s.message(), r.message());
        EXPECT_EQ(s.code(), c.code);
    }
    Result<std::vector<int>> ok = std::vector<int>{1, 2};
    ASSERT_TRUE(ok);
    // The arrow gives access to the stored vector itself, not to a copy.
    ok->push_back(3);
    EXPECT_EQ(*ok, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ok.status());
    EXPECT_EQ(ok.message(), "");
    // A failure without a message is still a failure.
    EXPECT_FALSE(Status::Failed(""));
}

} // namespace
