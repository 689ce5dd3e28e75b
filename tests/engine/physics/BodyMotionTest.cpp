/*
 * Pins the arithmetic of body motion, one fixed step at a time, by setting up a ball, running a
 * known number of frames and comparing velocity and position with hand-computed values. A step
 * first adds the continuous force, then divides by 1 + drag × STEP, then moves the body by the new
 * velocity. The other cases cover kinematic bodies, spin, teleports, a stopped time scale and a
 * refused mass.
 */
#include "PhysicsFixture.h"

#include "engine/LogCapture.h"

using namespace engine;
using namespace physicstest;

namespace {

// Pushes its body with the same continuous force for a number of steps.
class Pusher : public Component {
public:
    // Applied with the default force mode, so it acts through the mass and has to be given again
    // in each step.
    glm::vec3 force{0.0f};
    int stepsLeft = 0;

protected:
    void fixedUpdate() override {
        // The count is tested before it is lowered, so 24 gives exactly 24 pushes. It goes on
        // falling below zero afterwards, which is harmless for the test. The object must carry a
        // PhysicsBody, since the pointer isn't checked.
        if (stepsLeft-- > 0) getComponent<PhysicsBody>()->addForce(force);
    }
};

}  // namespace

TEST_F(PhysicsTest, ForcesImpulsesAndDragChangeVelocityByTheTunedAmounts) {
    struct Case {
        const char* label;
        float mass, drag;
        glm::vec3 start;
        glm::vec3 force;
        ForceMode mode;
        glm::vec3 atOnce;        // velocity right after the call
        glm::vec3 afterOneStep;  // and after one step
    };
    // With STEP 0.025: force 10 on mass 2 gives 10 / 2 × 0.025 = 0.125, while acceleration 8 gives
    // 0.2 whatever the mass. Impulse 4 on mass 2 adds 2 to the starting 1 at once. In the last
    // case 10 + 40 × 0.025 = 11 is reached first and then divided by 1 + 2 × 0.025 = 1.05; drag
    // before force would give another number.
    const Case cases[] = {
        {"force over one step", 2.0f, 0.0f, {0, 0, 0}, {10, 0, 0}, ForceMode::Force, {0, 0, 0}, {0.125f, 0, 0}},
        {"acceleration ignores mass", 4.0f, 0.0f, {0, 0, 0}, {0, 8, 0}, ForceMode::Acceleration, {0, 0, 0}, {0, 0.2f, 0}},
        {"impulse at once", 2.0f, 0.0f, {1, 0, 0}, {4, 0, 0}, ForceMode::Impulse, {3, 0, 0}, {3, 0, 0}},
        {"velocity change at once", 5.0f, 0.0f, {0, 0, 0}, {0, 0, 2}, ForceMode::VelocityChange, {0, 0, 2}, {0, 0, 2}},
        {"drag alone", 1.0f, 2.0f, {10, 0, 0}, {0, 0, 0}, ForceMode::Force, {10, 0, 0}, {10.0f / 1.05f, 0, 0}},
        {"force then drag", 1.0f, 2.0f, {10, 0, 0}, {40, 0, 0}, ForceMode::Force, {10, 0, 0}, {11.0f / 1.05f, 0, 0}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PhysicsBody& body = ball(c.label, {x += 10.0f, 0, 0});
        body.setMass(c.mass);
        body.setDrag(c.drag);
        body.setVelocity(c.start);
        body.addForce(c.force, c.mode);
        EXPECT_NEAR(glm::length(body.velocity() - c.atOnce), 0.0f, 1e-5f);
        // Read after the force call and before the step, so the difference measures exactly one
        // step of movement.
        const glm::vec3 before = body.transform().position();
        steps(1);
        EXPECT_NEAR(glm::length(body.velocity() - c.afterOneStep), 0.0f, 1e-4f);
        // Positions follow the new velocity over the step.
        EXPECT_NEAR(glm::length(body.transform().position() - (before + c.afterOneStep * STEP)), 0.0f, 1e-4f);
        // Continuous forces last one step only.
        steps(1);
        // With no new force, the second step leaves only the drag division. For the cases without
        // drag the divisor is 1 and the velocity must stay as it was.
        EXPECT_NEAR(glm::length(body.velocity() - c.afterOneStep / (1.0f + c.drag * STEP)), 0.0f, 1e-4f);
        body.sceneObject().destroy();
    }
}

TEST_F(PhysicsTest, AThrowPushOfTenThousandPerSecondForSixTenthsGivesOneHundredFifty) {
    PhysicsBody& disc = ball("Disc", {0, 0, 0});
    auto* pusher = disc.sceneObject().addComponent<Pusher>();
    // The force is 10000 × 0.025 = 250. On mass 1 each step adds 250 × 0.025 = 6.25, and 24 steps,
    // or 0.6 seconds, add up to 150.
    pusher->force = {0, 0, 10000.0f * STEP};
    pusher->stepsLeft = 24;
    // Six steps more than the push lasts, which shows that the speed holds once the force stops.
    steps(30);
    EXPECT_NEAR(disc.velocity().z, 150.0f, 1e-2f);
    EXPECT_NEAR(disc.velocity().x, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, GravityActsOnlyWhereSwitchedOnAndNeverOnKinematicBodies) {
    PhysicsBody& falling = ball("Falling", {0, 100, 0}, 0.5f, true);
    PhysicsBody& floating = ball("Floating", {10, 100, 0}, 0.5f, false);
    PhysicsBody& held = ball("Held", {20, 100, 0}, 0.5f, true);
    held.setKinematic(true);
    steps(4);
    // Four steps are 0.1 seconds, so the fall speed is 0.981.
    EXPECT_NEAR(falling.velocity().y, -9.81f * 4 * STEP, 1e-4f);
    EXPECT_LT(falling.transform().position().y, 100.0f);
    // Compared exactly, not within a tolerance: a body without gravity must not drift at all.
    EXPECT_EQ(floating.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(floating.transform().position().y, 100.0f);
    EXPECT_EQ(held.transform().position().y, 100.0f);

    world.setGravity({0, 0, 0});
    // The speed gained so far is cleared, so any speed after the next steps could only come from
    // gravity.
    falling.setVelocity({0, 0, 0});
    steps(2);
    EXPECT_EQ(falling.velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsTest, KinematicBodiesReportTheVelocityOfTheirMovementAndStartAtRestWhenReleased) {
    PhysicsBody& disc = ball("Disc", {0, 0, 0});
    disc.setKinematic(true);
    steps(1);
    // Neither a set velocity nor an impulse takes hold while the body is kinematic; its velocity
    // comes from how far code moves it.
    disc.setVelocity({5, 5, 5});
    disc.addForce({100, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(disc.velocity(), glm::vec3(0.0f));
    disc.transform().setPosition({0.5f, 0, -0.25f});
    steps(1);
    // Moved by (0.5, 0, -0.25) in one step of 0.025 seconds, which makes (20, 0, -10).
    EXPECT_NEAR(glm::length(disc.velocity() - glm::vec3(20, 0, -10)), 0.0f, 1e-3f);
    steps(1);
    // No move during this step, so the reported velocity falls back to zero instead of keeping the
    // last value.
    EXPECT_EQ(disc.velocity(), glm::vec3(0.0f));
    disc.transform().setPosition({1.0f, 0, 0});
    steps(1);
    // The last step gave the disc a movement velocity. Release must drop it, or the disc would fly
    // on from x = 1 in the two steps below.
    disc.setKinematic(false);
    EXPECT_EQ(disc.velocity(), glm::vec3(0.0f));
    steps(2);
    EXPECT_EQ(disc.transform().position(), glm::vec3(1.0f, 0, 0));
}

TEST_F(PhysicsTest, TorqueSpinsByTheInertiaAndAngularDragAndTheCapSlowIt) {
    PhysicsBody& body = ball("Spinner", {0, 0, 0}, 1.0f);
    body.setAngularDrag(0.0f);
    // A solid ball of mass 1 and radius 1 has inertia 0.4.
    body.addTorque({0, 0.4f, 0});
    steps(1);
    // Torque 0.4 over inertia 0.4 is an angular acceleration of 1, so one step gives 1 × STEP.
    EXPECT_NEAR(body.angularVelocity().y, STEP, 1e-5f);
    // A change far above the limit, to show that the spin speed is cut to 7.
    body.addTorque({0, 1000, 0}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 7.0f, 1e-4f);
}

TEST_F(PhysicsTest, CodeMovingADynamicBodyTeleportsItAndKeepsItsVelocity) {
    PhysicsBody& body = ball("Body", {0, 0, 0});
    body.setVelocity({4, 0, 0});
    steps(1);
    body.transform().setPosition({50, 0, 0});
    steps(1);
    // The step after the move starts from the new place and adds 4 × 0.025 = 0.1. The jump of
    // about 50 units must not be turned into speed, unlike for a kinematic body.
    EXPECT_NEAR(body.transform().position().x, 50.0f + 4 * STEP, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 4.0f, 1e-5f);
}

TEST_F(PhysicsTest, TimeScaleZeroRunsNoStep) {
    PhysicsBody& body = ball("Body", {0, 0, 0}, 0.5f, true);
    body.setVelocity({1, 0, 0});
    engine.time().setTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) engine.runFrame(0.1);
    EXPECT_EQ(world.stepCount(), 0u);
    EXPECT_EQ(body.transform().position(), glm::vec3(0.0f));
    engine.time().setTimeScale(1.0f);
    engine.runFrame(0.1);
    // A frame of 0.1 seconds holds four steps of 0.025. A larger count would mean that the ten
    // stopped frames had been saved up and were now caught up.
    EXPECT_EQ(world.stepCount(), 4u);
    EXPECT_GT(body.transform().position().x, 0.0f);
}

TEST_F(PhysicsTest, BadMassIsRefused) {
    PhysicsBody& body = ball("Body", {0, 0, 0});
    LogCapture log;
    body.setMass(0.0f);
    // A refused value leaves the old mass in place, here the default of 1.
    EXPECT_EQ(body.mass(), 1.0f);
    EXPECT_TRUE(log.contains(LogLevel::Error, "PhysicsBody: a mass must be above 0"));
}
