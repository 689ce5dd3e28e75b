/*
 * Checks the easing curves, which map a progress from 0 to 1 to an eased value and can be picked
 * by number or enum. General properties come first: the end points, the middle of the in-out
 * curves and the joins between the bounce pieces. After that, single values and the mapping from
 * number to curve are pinned down, so a wrong formula and a wrong dispatch show up in different
 * tests.
 */
#include "common/scheduling/Easings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zanvo::Common {
namespace {

using F = Easings::Functions;
// The curves are numbered 0 to 30 without gaps; a new curve needs this count and the table in the
// dispatcher test extended.
constexpr int COUNT = 31;

TEST(EasingsTest, EveryCurveRunsFromZeroToOne) {
    for (int function = 0; function < COUNT; ++function) {
        EXPECT_NEAR(Easings::Interpolate(0.0f, function), 0.0f, 1e-3f) << function;
        EXPECT_NEAR(Easings::Interpolate(1.0f, function), 1.0f, 1e-3f) << function;
    }
}

// In-out curves use one formula per half, so the halves must meet at 0.5. Comparing points just
// below and just above finds a jump that the value at exactly 0.5 would hide.
TEST(EasingsTest, InOutCurvesPassTheMiddleWithoutAJump) {
    const std::vector<F> inOut = {F::QuadraticEaseInOut, F::CubicEaseInOut,    F::QuarticEaseInOut,
                                  F::QuinticEaseInOut,   F::SineEaseInOut,     F::CircularEaseInOut,
                                  F::ExponentialEaseInOut, F::ElasticEaseInOut, F::BackEaseInOut,
                                  F::BounceEaseInOut};
    for (const F function : inOut) {
        EXPECT_NEAR(Easings::Interpolate(0.5f, function), 0.5f, 1e-3f) << static_cast<int>(function);
        // Close to the middle: the circular curve stands vertical there.
        EXPECT_NEAR(Easings::Interpolate(0.49999f, function), Easings::Interpolate(0.50001f, function), 1e-2f)
            << static_cast<int>(function);
    }
}

TEST(EasingsTest, TheBounceIsContinuousWhereItsPiecesMeet) {
    // These are the points where the bounce switches from one piece to the next. Each is sampled
    // 0.0001 to either side, with a tolerance wide enough for the slope but not for a step.
    for (const float edge : {4 / 11.0f, 8 / 11.0f, 0.9f}) {
        EXPECT_NEAR(Easings::BounceEaseOut(edge - 1e-4f), Easings::BounceEaseOut(edge + 1e-4f), 2e-3f) << edge;
    }
    EXPECT_NEAR(Easings::BounceEaseOut(4 / 11.0f), 1.0f, 1e-5f);
    // The ease-in is the ease-out mirrored in both directions, 1 - out(1 - p), so 0.25 pairs with
    // 0.75.
    EXPECT_NEAR(Easings::BounceEaseIn(0.25f), 1 - Easings::BounceEaseOut(0.75f), 1e-6f);
}

TEST(EasingsTest, KnownValues) {
    struct Case {
        F function;
        float p;
        float expected;
    };
    // The expected values can be worked out by hand: quadratic out is 1 - 0.5^2 = 0.75, circular
    // in at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, exponential in at 0.9 is 2^(10 * (0.9 - 1)) = 0.5,
    // and back in is 0.5^3 - 0.5 * sin(pi / 2) = -0.375. The negative value is right: that curve
    // dips below zero before it rises.
    const std::vector<Case> cases = {
        {F::QuadraticEaseIn, 0.5f, 0.25f},      {F::QuadraticEaseOut, 0.5f, 0.75f},
        {F::CubicEaseOut, 0.5f, 0.875f},        {F::QuarticEaseOut, 0.5f, 0.9375f},
        {F::QuinticEaseIn, 0.5f, 0.03125f},     {F::SineEaseOut, 1.0f / 3, 0.5f},
        {F::CircularEaseIn, 0.6f, 0.2f},        {F::ExponentialEaseIn, 0.9f, 0.5f},
        {F::ExponentialEaseOut, 0.1f, 0.5f},    {F::BackEaseIn, 0.5f, -0.375f},
        {F::ElasticEaseOut, 0.0f, 0.0f},        {F::SineEaseInOut, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Easings::Interpolate(c.p, c.function), c.expected, 1e-5f) << static_cast<int>(c.function);
    }
}

TEST(EasingsTest, TheDispatcherCallsTheCurveOfThatNumberAndLinearOtherwise) {
    using Curve = float (*)(float);
    // The position in this list is the number of the curve, so its order has to match the enum.
    // Swapping two entries on either side makes the test fail.
    const std::vector<Curve> curves = {
        Easings::Linear,           Easings::QuadraticEaseIn,    Easings::QuadraticEaseOut,
        Easings::QuadraticEaseInOut, Easings::CubicEaseIn,      Easings::CubicEaseOut,
        Easings::CubicEaseInOut,   Easings::QuarticEaseIn,      Easings::QuarticEaseOut,
        Easings::QuarticEaseInOut, Easings::QuinticEaseIn,      Easings::QuinticEaseOut,
        Easings::QuinticEaseInOut, Easings::SineEaseIn,         Easings::SineEaseOut,
        Easings::SineEaseInOut,    Easings::CircularEaseIn,     Easings::CircularEaseOut,
        Easings::CircularEaseInOut, Easings::ExponentialEaseIn, Easings::ExponentialEaseOut,
        Easings::ExponentialEaseInOut, Easings::ElasticEaseIn,  Easings::ElasticEaseOut,
        Easings::ElasticEaseInOut, Easings::BackEaseIn,         Easings::BackEaseOut,
        Easings::BackEaseInOut,    Easings::BounceEaseIn,       Easings::BounceEaseOut,
        Easings::BounceEaseInOut,
    };
    ASSERT_EQ(curves.size(), static_cast<std::size_t>(COUNT));
    for (int function = 0; function < COUNT; ++function) {
        // Samples on both sides of 0.5 and at it reach both halves of the in-out curves.
        for (const float p : {0.1f, 0.37f, 0.5f, 0.81f}) {
            // Exact equality is meant here, since both sides should run the same function on the
            // same input.
            EXPECT_EQ(Easings::Interpolate(p, function), curves[static_cast<std::size_t>(function)](p)) << function;
            EXPECT_EQ(Easings::Interpolate(p, static_cast<F>(function)), curves[static_cast<std::size_t>(function)](p));
        }
    }
    // 31 is the first number past the last curve and -1 lies below the first; such numbers return
    // the progress unchanged, as the linear curve does.
    for (const int outside : {31, -1, 1000}) {
        EXPECT_EQ(Easings::Interpolate(0.3f, outside), 0.3f) << outside;
    }
}

}  // namespace
}  // namespace Zanvo::Common
