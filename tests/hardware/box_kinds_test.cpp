#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hardware/box_kinds.h"

using namespace kelvara;

namespace {

TEST(BoxKinds, EachKindHasOneRowAndUnknownCodesGetTheRowOfNoBox) {
    std::set<int32_t> seen;
    for (const auto& row : BoxKinds()) EXPECT_TRUE(seen.insert(row.kind).second) << row.kind;
    EXPECT_EQ(seen, (std::set<int32_t>{hkNone, hkCompuLabCom, hkSios, hkZelle, hkRsBox, hkCamface, hkCompuLabUsb,
                                        hkCControl}));
    for (int32_t unknown : {2, 3, 256, -1}) EXPECT_EQ(KindInfo(unknown).kind, hkNone) << unknown;
    EXPECT_FALSE(IsSerialKind(hkNone));
    EXPECT_FALSE(IsSerialKind(hkCompuLabUsb));
    EXPECT_FALSE(IsSerialKind(2));
}

// The search takes the first kind whose answer holds the reply, so two kinds answering
// the same reply to one step would make the row order decide.
TEST(BoxKinds, NoTwoKindsAnswerTheSameReplyToOneStep) {
    for (const auto& step : ProbeSteps())
        for (int reply = 0; reply <= 255; ++reply) {
            int answering = 0;
            for (const auto& row : BoxKinds())
                for (const auto& a : row.probes) answering += a.step == step.step && reply >= a.lo && reply <= a.hi;
            EXPECT_LE(answering, 1) << "step " << static_cast<int>(step.step) << ", reply " << reply;
        }
}

TEST(BoxKinds, EverySerialKindIsFoundBySomeProbeAndNoOtherKindIs) {
    for (const auto& row : BoxKinds()) {
        int answers = 0;
        for (const auto& a : row.probes) {
            if (a.step == ProbeStep::None) continue;
            ++answers;
            // the step is one the search makes, directly or as a follow-up
            bool made = false;
            for (const auto& s : ProbeSteps()) made = made || (s.templateText && (s.step == a.step || s.followUp == a.step));
            EXPECT_TRUE(made) << row.kind;
            EXPECT_LE(a.lo, a.hi) << row.kind;
        }
        EXPECT_EQ(answers > 0, row.serial) << row.kind;
        if (row.serial) {
            const std::string status = row.statusText;
            EXPECT_EQ(status.substr(status.size() - 6), "an Com") << row.kind;
        }
    }
}

// 255 counts are the full scale, and the meters' last label is that full scale.
TEST(BoxKinds, AScaleOtherThanFiveVoltsIsConsistentInItself) {
    int others = 0;
    for (const auto& row : BoxKinds()) {
        if (!row.scale) continue;
        ++others;
        EXPECT_NEAR(255.0 / row.scale->countsPerVolt, row.scale->fullScaleVolts, 0.01) << row.kind;
        std::string last = row.scale->meterScale;
        last = last.substr(last.rfind(';') + 1);
        for (char& c : last)
            if (c == ',') c = '.';
        EXPECT_DOUBLE_EQ(std::stod(last), row.scale->fullScaleVolts) << row.kind;
    }
    EXPECT_EQ(others, 1);
    EXPECT_EQ(KindInfo(hkZelle).scale->fullScaleVolts, 2.5);
}

} // namespace
