/*
 * Checks the random helpers through their bounds and, over many draws, their averages. The draws
 * come from one shared generator, so each test seeds it first and a failure can be repeated. Where
 * a set of results is compared, the number of draws is large enough that missing a possible value
 * is practically ruled out.
 */
#include "common/scheduling/ZanvoRandom.h"

#include <gtest/gtest.h>

#include <list>
#include <set>
#include <stdexcept>
#include <vector>

namespace Zanvo::Common {
namespace {

constexpr int DRAWS = 20'000;

TEST(ZanvoRandomTest, TheSameSeedGivesTheSameDraws) {
    // Mixes three kinds of draw, so the sequences match only if each kind repeats and uses up the
    // generator in the same way.
    auto draw = [] {
        std::vector<double> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(ZanvoRandom::NextDouble());
            values.push_back(ZanvoRandom::Range(-3, 9));
            values.push_back(ZanvoRandom::NextTriangularDouble(0, 10, 2));
        }
        return values;
    };
    ZanvoRandom::Seed(7);
    const auto first = draw();
    ZanvoRandom::Seed(7);
    EXPECT_EQ(draw(), first);
    ZanvoRandom::Seed(8);
    EXPECT_NE(draw(), first);
}

TEST(ZanvoRandomTest, IntegerRangeTakesTheLowerBoundAndNeverTheUpper) {
    ZanvoRandom::Seed(1);
    struct Case {
        int a, b;
        std::set<int> expected;
    };
    // Equal bounds return that bound, and swapped bounds are put in order: 5, 1 draws from 1 to 4,
    // just like 1, 5.
    const std::vector<Case> cases = {
        {3, 3, {3}}, {5, 1, {1, 2, 3, 4}}, {1, 5, {1, 2, 3, 4}}, {-2, 1, {-2, -1, 0}}, {0, 1, {0}},
    };
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2'000; ++i) {
            seen.insert(ZanvoRandom::Range(c.a, c.b));
        }
        EXPECT_EQ(seen, c.expected) << c.a << ", " << c.b;
    }
    for (int i = 0; i < DRAWS; ++i) {
        // The width of this range does not fit in an int, so a plain subtraction of the bounds
        // would overflow.
        const int wide = ZanvoRandom::Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(wide, INT32_MAX);
    }
}

TEST(ZanvoRandomTest, FloatRangeStaysInsideTheUnorderedBounds) {
    ZanvoRandom::Seed(2);
    for (int i = 0; i < DRAWS; ++i) {
        const float up = ZanvoRandom::Range(1.0f, 2.0f);
        ASSERT_GE(up, 1.0f);
        ASSERT_LT(up, 2.0f);
        const float down = ZanvoRandom::Range(2.0f, 1.0f);  // not reordered: (1, 2]
        ASSERT_GT(down, 1.0f);
        ASSERT_LE(down, 2.0f);
        const double u = ZanvoRandom::NextDouble();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(ZanvoRandomTest, TriangularDrawsStayInsideTheBoundsAndGatherAtTheMean) {
    ZanvoRandom::Seed(3);
    int belowMean = 0;
    double sum = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const double x = ZanvoRandom::NextTriangularDouble(0, 10, 2);
        ASSERT_GE(x, 0);
        ASSERT_LE(x, 10);
        belowMean += x < 2 ? 1 : 0;
        sum += x;
        // The integer form excludes the upper bound, while the floating-point forms may reach it.
        const int n = ZanvoRandom::RangeTriangle(0, 10, 2);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 10);
        const float f = ZanvoRandom::RangeTriangle(0.0f, 10.0f, 2.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 10.0f);
    }
    // (mean - min) / (max - min) of the draws lie below the mean; the average is (min + max + mean) / 3.
    EXPECT_NEAR(static_cast<double>(belowMean) / DRAWS, 0.2, 0.02);
    // With 0, 10 and 2 the average is (0 + 10 + 2) / 3 = 4, and 2 / 10 of the draws lie below 2.
    EXPECT_NEAR(sum / DRAWS, 4.0, 0.1);
    EXPECT_EQ(ZanvoRandom::RangeTriangle(5, 5, 5), 5);
}

TEST(ZanvoRandomTest, SmallHelpers) {
    ZanvoRandom::Seed(4);
    int chances = 0;
    for (int i = 0; i < DRAWS; ++i) {
        ASSERT_TRUE(ZanvoRandom::Chance(1.0f));
        chances += ZanvoRandom::Chance(0.25f) ? 1 : 0;
        // The second argument is a fraction of the first: 10 with 0.1 stays between 9 and 11.
        const float v = ZanvoRandom::Variance(10.0f, 0.1f);
        ASSERT_GE(v, 9.0f);
        ASSERT_LE(v, 11.0f);
        // Counts from zero, so a roll of 6 gives 0 to 5.
        const int roll = ZanvoRandom::Roll(6);
        ASSERT_GE(roll, 0);
        ASSERT_LT(roll, 6);
        const float rollF = ZanvoRandom::Roll(6.0f);
        ASSERT_GE(rollF, 0.0f);
        ASSERT_LT(rollF, 6.0f);
    }
    EXPECT_NEAR(static_cast<double>(chances) / DRAWS, 0.25, 0.02) << "a fraction of one, not a percentage";

    // A list has no random access, so the helper must also work on containers without an index
    // operator.
    std::list<int> sequence{4, 5, 6};
    std::set<int> picked;
    for (int i = 0; i < 200; ++i) {
        picked.insert(ZanvoRandom::GetRandomElement(sequence));
    }
    EXPECT_EQ(picked, (std::set<int>{4, 5, 6}));
    std::vector<int> empty;
    EXPECT_THROW(ZanvoRandom::GetRandomElement(empty), std::out_of_range);
}

}  // namespace
}  // namespace Zanvo::Common
