/*
 * Checks chosen rows of the time base table against fixed values, then every row against the
 * sample buffer, and that TimeBaseRow gives null just outside the indices 0 to 22.
 */
#include <gtest/gtest.h>

#include <string>

#include "recorders/time_base.h"

using namespace kelvara;

TEST(TimeBaseTable, RowsGiveIntervalAndWholeSecondRange) {
    struct Row {
        int entry;
        const char* text;
        int interval;
        int xmax;
        double step;
    };
    const Row rows[] = {{0, "   1 Sekunde", 20, 1, 0},        {3, " 10 Sekunden", 20, 10, 0},
                        {5, " 30 Sekunden", 30, 30, 2},       {11, " 20 Minuten", 800, 1200, 100},
                        {14, " 60 Minuten", 2400, 3600, 600}, {22, " 24 Stunden", 57600, 86400, 0}};
    for (const auto& r : rows) {
        const TimeBase* t = TimeBaseRow(r.entry);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(std::string(t->Text), r.text) << r.entry;
        EXPECT_EQ(t->IntervalMs(), r.interval) << r.entry;
        EXPECT_EQ(t->XmaxSeconds(), r.xmax) << r.entry;
        EXPECT_EQ(t->GridStep, r.step) << r.entry;
    }
}

TEST(TimeBaseTable, NoRowNeedsMoreThanTheBufferAndNoneOutsideTheTable) {
    EXPECT_EQ(TimeBaseTable.size(), 23u);
    for (const auto& t : TimeBaseTable) {
        EXPECT_LE(t.Capacity, 1500);
        // The interval has to divide the duration without a remainder, or a full buffer would miss
        // the range: 20 Minuten is 800 ms * 1500 samples = 1200000 ms.
        EXPECT_EQ(t.IntervalMs() * t.Capacity, t.DurationMs) << t.Text;
    }
    EXPECT_EQ(TimeBaseRow(-1), nullptr);
    EXPECT_EQ(TimeBaseRow(23), nullptr);
}
