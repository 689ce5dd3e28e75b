#include "LevelFixture.h"

#include "level/FlightMath.h"

namespace level_test {

using State = level::VoliskBehaviour::State;

class ThrowAndSteerTest : public LevelFixture {};

TEST_F(ThrowAndSteerTest, OnlyAQuickFlickNoMoreThan90DegreesOffTheHeadingThrows) {
    struct Case {
        const char* name;
        glm::vec2 pixels;
        int moveFrames;
        bool throws;
        float headingChange;
    };
    // 80 pixels sideways and 65 upwards are one unit each way, so (96, 78) points 45 degrees right.
    const Case cases[] = {
        {"held still", {0.0f, 0.0f}, 20, false, 0.0f},
        {"too slow", {0.0f, 4.0f}, 12, false, 0.0f},
        {"towards the camera", {0.0f, -120.0f}, 3, false, 0.0f},
        {"sideways and back", {-120.0f, -80.0f}, 3, false, 0.0f},
        {"forwards", {0.0f, 120.0f}, 3, true, 0.0f},
        {"45 degrees right", {96.0f, 78.0f}, 3, true, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEngine(TARNWICK_DATA_DIR);
        openCourse();
        const glm::vec3 spawn = discPosition();
        flick(c.pixels, c.moveFrames);
        EXPECT_EQ(disc()->getState(), c.throws ? State::Flying : State::Ready);
        EXPECT_EQ(controller()->getLevelState(),
                  c.throws ? level::LevelState::Playing : level::LevelState::ShowingLevelStartScreen);
        if (c.throws) {
            EXPECT_NEAR(level::flight::yawOf(disc()->transform().rotation()), c.headingChange, 0.01f);
        } else {
            // A released disc springs back to the spawn point and can be picked up again.
            frames(30);
            EXPECT_NEAR(glm::length(discPosition() - spawn), 0.0f, 0.01f);
        }
    }
}

TEST_F(ThrowAndSteerTest, AThrowPushesTo150UnitsPerSecondLessTheDrag) {
    openCourse();
    throwDisc();
    ASSERT_TRUE(disc()->isFlying());
    // The throw's push of 10000 per second spread over 0.6 s is 25 physics steps of 0.025 s, each
    // adding 6.25 units per second; drag 0.1 below 40 units per second and 0.3 from there on
    // leaves 136.5 units per second when the push ends (150 without drag).
    steps(25);
    EXPECT_TRUE(disc()->getBoosts().empty());
    EXPECT_NEAR(horizontalSpeed(), 136.5f, 0.5f);
}

TEST_F(ThrowAndSteerTest, TapZonesTurnTowardsTheirSideAndBothTogetherSteerStraight) {
    struct Case {
        const char* name;
        std::vector<float> fingersX;  // fractions of the screen width
        float sign;
    };
    const Case cases[] = {
        {"right zone", {0.9f}, 1.0f},
        {"left zone", {0.1f}, -1.0f},
        {"both zones", {0.1f, 0.9f}, 0.0f},
        {"middle of the screen", {0.5f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEngine(TARNWICK_DATA_DIR);
        openCourse();
        throwDisc();
        frames(40);
        for (std::size_t i = 0; i < c.fingersX.size(); ++i) {
            input().apply(engine::InputChange::fingerDown(static_cast<int>(i) + 1, {c.fingersX[i] * SCREEN_WIDTH, 300.0f}));
        }
        steps(40);
        // A held zone steers 3 degrees times the 0.4 input limit from 100 units per second on
        // (2.5 degrees up to 30); turning has slowed the disc to just under 100.
        ASSERT_GE(disc()->getDiscSpeed(), 95.0f);
        const float yaw = level::flight::yawOf(disc()->getTargetSteeringRotation());
        EXPECT_NEAR(yaw, c.sign * 1.2f, 0.03f);
        const glm::vec3 v = body().velocity();
        if (c.sign != 0.0f) {
            EXPECT_GT(v.x * c.sign, 5.0f);
        } else {
            EXPECT_NEAR(v.x, 0.0f, 0.01f);
        }
        // Let go: the target eases back to straight ahead, halfway each step.
        for (std::size_t i = 0; i < c.fingersX.size(); ++i) {
            input().apply(engine::InputChange::fingerUp(static_cast<int>(i) + 1, {c.fingersX[i] * SCREEN_WIDTH, 300.0f}));
        }
        steps(12);
        EXPECT_NEAR(level::flight::yawOf(disc()->getTargetSteeringRotation()), 0.0f, 0.01f);
    }
}

TEST_F(ThrowAndSteerTest, TiltSteersByTheSidewaysAccelerationUpToItsLimit) {
    gc().toggleControlScheme();
    ASSERT_EQ(gc().getControlScheme(), game::ControlScheme::Tilt);
    openCourse();
    throwDisc();
    frames(30);
    struct Case {
        float sideways;
        float factor;
    };
    for (const Case& c : {Case{0.3f, 0.3f}, Case{-0.9f, -0.4f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.sideways);
        input().apply(engine::InputChange::tilt({c.sideways, 0.0f, -1.0f}));
        // A finger in a tap zone changes nothing in this scheme.
        input().apply(engine::InputChange::fingerDown(1, {0.95f * SCREEN_WIDTH, 300.0f}));
        steps(1);
        // From 100 units per second on, the amplitude is 3 degrees per unit of clamped tilt.
        ASSERT_GE(disc()->getDiscSpeed(), 100.0f);
        EXPECT_NEAR(level::flight::yawOf(disc()->getTargetSteeringRotation()), 3.0f * c.factor, 1e-3f);
        input().apply(engine::InputChange::fingerUp(1, {0.95f * SCREEN_WIDTH, 300.0f}));
        steps(1);
    }
}

}  // namespace level_test
