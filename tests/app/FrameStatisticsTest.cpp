#include "app/FrameStatistics.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStatistics, MeanPercentilesAndWorstOfAKnownRun) {
    app::FrameStatistics stats;
    // 99 quick frames and one hitch: the mean feels it, the median does not, the 99th
    // percentile is the slowest of the 99 quick ones and the worst is the hitch.
    for (int i = 1; i <= 99; ++i) stats.add(0.010 + 0.0001 * i);
    stats.add(0.100);
    EXPECT_EQ(stats.count(), 100u);
    EXPECT_NEAR(stats.mean(), (0.99 + 0.0001 * 4950 + 0.100) / 100.0, 1e-12);
    EXPECT_DOUBLE_EQ(stats.percentile(0.5), 0.010 + 0.0001 * 50);
    EXPECT_DOUBLE_EQ(stats.percentile(0.99), 0.010 + 0.0001 * 99);
    EXPECT_DOUBLE_EQ(stats.percentile(1.0), 0.100);
    EXPECT_DOUBLE_EQ(stats.percentile(0.0), 0.0101);
    EXPECT_DOUBLE_EQ(stats.worst(), 0.100);
    EXPECT_NEAR(stats.framesPerSecond(), 1.0 / stats.mean(), 1e-9);
    EXPECT_NE(stats.summary().find("99th percentile 19.90 ms"), std::string::npos) << stats.summary();
}

TEST(FrameStatistics, EmptyAndSingleSample) {
    app::FrameStatistics none;
    EXPECT_EQ(none.mean(), 0.0);
    EXPECT_EQ(none.percentile(0.99), 0.0);
    EXPECT_EQ(none.framesPerSecond(), 0.0);
    app::FrameStatistics one;
    one.add(0.02);
    EXPECT_DOUBLE_EQ(one.percentile(0.01), 0.02);
    EXPECT_DOUBLE_EQ(one.percentile(0.99), 0.02);
    EXPECT_DOUBLE_EQ(one.framesPerSecond(), 50.0);
}

}  // namespace
