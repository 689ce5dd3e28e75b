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
    // The push of 10000 per second over 0.6 s, step by step, with the drag of each step:
    // 0.1 below 40 units per second, 0.3 from there on.
    const float dt = 0.025f;
    float expected = 0.0f, left = level::VoliskBehaviour::SHOOT_BOOST_TIME;
    int pushSteps = 0;
    while (left > 0.0f) {
        const float part = left > dt ? dt : left;
        left = left > dt ? left - dt : 0.0f;
        const float drag = expected < 40.0f ? 0.1f : 0.3f;
        expected = (expected + 10000.0f * part * dt) / (1.0f + drag * dt);
        ++pushSteps;
    }
    steps(pushSteps);
    EXPECT_TRUE(disc()->getBoosts().empty());
    EXPECT_NEAR(horizontalSpeed(), expected, 0.5f);
    EXPECT_GT(expected, 130.0f);
    // Without drag the push alone gives exactly 150.
    EXPECT_NEAR(10000.0f * level::VoliskBehaviour::SHOOT_BOOST_TIME * dt, 150.0f, 1e-3f);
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
        const float amplitude = 2.5f + 0.5f * level::flight::inverseLerp(30.0f, 100.0f, disc()->getDiscSpeed());
        const float yaw = level::flight::yawOf(disc()->getTargetSteeringRotation());
        EXPECT_NEAR(yaw, c.sign * amplitude * level::VoliskBehaviour::MAX_ACCELEROMETER_INPUT, 0.03f);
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
        const float amplitude = 2.5f + 0.5f * level::flight::inverseLerp(30.0f, 100.0f, disc()->getDiscSpeed());
        EXPECT_NEAR(level::flight::yawOf(disc()->getTargetSteeringRotation()), amplitude * c.factor, 1e-3f);
        input().apply(engine::InputChange::fingerUp(1, {0.95f * SCREEN_WIDTH, 300.0f}));
        steps(1);
    }
}

}  // namespace level_test
