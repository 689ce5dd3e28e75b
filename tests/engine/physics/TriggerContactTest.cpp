/*
 * Checks which callbacks colliders send, to whom, in which order and in which step. Recorders on
 * both partners log the events while bodies are moved by code or fly on their own, and the
 * summaries are compared as text. It covers triggers, solid contacts, objects switched off inside
 * a callback and bodies with detection off. The last test runs a whole scene twice and demands the
 * same trace.
 */
#include "PhysicsFixture.h"

using namespace engine;
using namespace physicstest;

using Events = std::vector<std::string>;

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothObjectsForKinematicAndDynamicBodies) {
    BoxCollider& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneLog = zone.sceneObject().addComponent<Recorder>();

    // Moved by code, one unit per step, through the zone and out.
    PhysicsBody& held = ball("Held", {-3, 0, 0});
    held.setKinematic(true);
    auto* heldLog = held.sceneObject().addComponent<Recorder>();
    PhysicsBody& flying = ball("Flying", {-3, 0, 10});
    auto* flyingLog = flying.sceneObject().addComponent<Recorder>();
    BoxCollider& far = box("FarZone", {0, 0, 10}, {2, 2, 2}, true);
    auto* farLog = far.sceneObject().addComponent<Recorder>();
    // 40 × 0.025 is one unit per step, the same path the held ball is moved along, ten units away
    // in z so that the two pairs never meet.
    flying.setVelocity({40, 0, 0});

    for (int i = 1; i <= 6; ++i) {
        // Moved before the step, so step i sees the ball at -3 + i.
        held.transform().setPosition({-3.0f + i, 0, 0});
        steps(1);
    }
    EXPECT_EQ(zoneLog->summary(), (Events{"enter Held", "exit Held"}));
    EXPECT_EQ(heldLog->summary(), (Events{"enter Zone", "exit Zone"}));
    // Radius 0.5 against faces at ±1: inside from x = -1 (the second move) to x = 1 (the fourth).
    ASSERT_EQ(heldLog->events.size(), 2u);
    EXPECT_EQ(heldLog->events[0].step, 2u);
    // After the fifth move the ball is at x = 2 and its near edge at 1.5, clear of the face at 1,
    // so the exit falls in that step.
    EXPECT_EQ(heldLog->events[1].step, 5u);
    // The last move was one unit in one step, hence 40.
    EXPECT_NEAR(held.velocity().x, 1.0f / STEP, 1e-3f);

    EXPECT_EQ(farLog->summary(), (Events{"enter Flying", "exit Flying"}));
    EXPECT_EQ(flyingLog->summary(), (Events{"enter FarZone", "exit FarZone"}));
    // A trigger volume stops nothing.
    EXPECT_NEAR(flying.velocity().x, 40.0f, 1e-4f);
}

TEST_F(PhysicsTest, AFastBodyCrossingAThinTriggerBetweenStepsStillEntersAndLeavesIt) {
    BoxCollider& pane = box("Pane", {0, 0, 0}, {0.2f, 10, 10}, true);
    auto* paneLog = pane.sceneObject().addComponent<Recorder>();
    PhysicsBody& disc = ball("Disc", {-2, 0, 0}, 0.3f);
    disc.setVelocity({150, 0, 0});
    // The disc is at -2, 1.75, 5.5 and 9.25. It touches the pane only between -0.4 and 0.4, so no
    // step ends inside it and the crossing must be found along the path.
    steps(3);
    EXPECT_EQ(paneLog->summary(), (Events{"enter Disc", "exit Disc"}));
    EXPECT_GT(disc.transform().position().x, 5.0f);
}

TEST_F(PhysicsTest, ThinTriggersCrossedInOneStepAreEnteredInTheOrderMet) {
    // Made far side first, so that creation order does not give the answer.
    box("Main", {21.2f, 0, 0}, {0.1f, 10, 10}, true);
    box("Front", {20.6f, 0, 0}, {0.1f, 10, 10}, true);
    PhysicsBody& disc = ball("Disc", {18, 0, 0}, 0.25f);
    auto* discLog = disc.sceneObject().addComponent<Recorder>();
    disc.setVelocity({150, 0, 0});
    // The first step goes from 18 to 21.75 and crosses both panes completely: the second one is
    // left behind at 21.25 + 0.25 = 21.5. All four events therefore belong to one step, and only
    // the path can give their order.
    steps(2);
    EXPECT_EQ(discLog->summary(), (Events{"enter Front", "exit Front", "enter Main", "exit Main"}));
}

TEST_F(PhysicsTest, StaticCollidersAndTriggersDoNotMeetEachOther) {
    BoxCollider& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneLog = zone.sceneObject().addComponent<Recorder>();
    // The rock lies fully inside the zone, but neither object has a body, and a pair without one
    // sends nothing.
    box("Rock", {0, 0, 0}, {1, 1, 1});
    steps(3);
    EXPECT_TRUE(zoneLog->events.empty());
}

TEST_F(PhysicsTest, ASolidContactIsReportedOnceToBothSidesWithTheNormalFacingEach) {
    BoxCollider& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundLog = ground.sceneObject().addComponent<Recorder>();
    PhysicsBody& ball1 = ball("Ball", {0, 2, 0}, 0.5f, true);
    auto* ballLog = ball1.sceneObject().addComponent<Recorder>();
    ball1.setVelocity({0, -10, 0});
    // Long enough for the ball to land and lie still, so the single contact shows that resting
    // doesn't report the pair again in each step.
    steps(40);
    ASSERT_EQ(ballLog->summary(), (Events{"contact Ground"}));
    ASSERT_EQ(groundLog->summary(), (Events{"contact Ball"}));
    const Collision& seenByBall = ballLog->events[0].collision;
    // The normal points towards the object that receives the callback: up for the ball and down
    // for the ground, from one and the same contact.
    EXPECT_NEAR(seenByBall.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(groundLog->events[0].collision.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seenByBall.point.y, 0.0f, 0.05f);
    // Speed at impact, not after it: the ball came down at 10 or more, and a value taken after the
    // stop would be near zero.
    EXPECT_LT(seenByBall.relativeVelocity.y, -5.0f);
    EXPECT_EQ(seenByBall.otherCollider, &ground);
    // It rests on the ground.
    EXPECT_NEAR(ball1.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, CallbacksMayDisableColliders) {
    // A pickup that switches itself off when entered: the step goes on, no exit follows.
    class Pickup : public Component {
    protected:
        // Runs in the middle of the step that reports the event, so the world has to cope with a
        // collider vanishing while it is still handing out callbacks.
        void onTriggerEnter(const TriggerEvent&) override { sceneObject().setActive(false); }
    };
    BoxCollider& star = box("Star", {0, 0, 0}, {2, 2, 2}, true);
    star.sceneObject().addComponent<Pickup>();
    // Its front face is at the same x as Star's, so the disc meets both together. Switching off
    // the first must not swallow the enter of the second.
    BoxCollider& star2 = box("Star2", {0, 0, 0.5f}, {2, 2, 2}, true);
    star2.sceneObject().addComponent<Pickup>();
    PhysicsBody& disc = ball("Disc", {-3, 0, 0});
    auto* discLog = disc.sceneObject().addComponent<Recorder>();
    disc.setVelocity({20, 0, 0});
    // Half a unit per step takes the disc from -3 to 7, far past both places, so a wrongly sent
    // exit would have turned up.
    steps(20);
    EXPECT_EQ(discLog->summary(), (Events{"enter Star", "enter Star2"}));
    EXPECT_FALSE(star.sceneObject().activeSelf());
}

TEST_F(PhysicsTest, WithoutCollisionDetectionABodyPassesThroughWallsAndTriggers) {
    box("Wall", {3, 0, 0}, {1, 10, 10});
    BoxCollider& zone = box("Zone", {6, 0, 0}, {1, 10, 10}, true);
    auto* zoneLog = zone.sceneObject().addComponent<Recorder>();
    PhysicsBody& disc = ball("Disc", {0, 0, 0});
    disc.setDetectCollisions(false);
    disc.setVelocity({20, 0, 0});
    steps(20);
    // 20 steps of 0.5 make exactly 10. The wall at 3 and the zone at 6 are both crossed, and
    // neither slows the disc.
    EXPECT_NEAR(disc.transform().position().x, 10.0f, 1e-3f);
    EXPECT_TRUE(zoneLog->events.empty());
}

// Replays rely on it: the same world stepped the same way gives the same positions and callbacks,
// wherever its objects happen to sit in memory.
TEST(PhysicsDeterminism, TheSameWorldRunsTheSameTwice) {
    auto run = [](int padding) {
        // Blocks of growing size, kept until the run ends, push the later allocations to other
        // addresses. An order that depended on pointer values would then be likely to differ
        // between the runs.
        std::vector<std::unique_ptr<char[]>> scatter;
        for (int i = 0; i < padding; ++i) scatter.push_back(std::make_unique<char[]>(64 * (i + 1)));
        Engine engine;
        PhysicsWorld world(engine);
        std::string trace;
        std::vector<PhysicsBody*> balls;
        for (int i = 0; i < 8; ++i) {
            SceneObject& wall = engine.createObject("Wall" + std::to_string(i));
            wall.transform().setPosition({std::cos(i * 0.785f) * 12, 0, std::sin(i * 0.785f) * 12});
            // Turned so that each wall's thin side points to the centre. Eight walls of width 10
            // at distance 12 close the ring, because the inner faces need only about 9.5 each, and
            // the balls keep bouncing inside.
            wall.transform().setEulerAngles({0, -i * 45.0f, 0});
            wall.addComponent<BoxCollider>()->setSize({1, 6, 10});
            SceneObject& zone = engine.createObject("Zone" + std::to_string(i));
            zone.transform().setPosition({std::cos(i * 1.3f) * 6, 0, std::sin(i * 1.3f) * 6});
            auto* z = zone.addComponent<SphereCollider>();
            z->setRadius(1.5f);
            z->setTrigger(true);
            // Only the zones record, so the trace holds ball entries and exits but not the wall
            // hits; those show in the final positions.
            zone.addComponent<Recorder>();
            SceneObject& ball = engine.createObject("Ball" + std::to_string(i));
            ball.transform().setPosition({i - 4.0f, 0, 0.5f * i});
            ball.addComponent<SphereCollider>()->setRadius(0.4f);
            auto* body = ball.addComponent<PhysicsBody>();
            body->setUseGravity(false);
            body->setVelocity({40.0f * std::cos(i * 2.1f), 0, 40.0f * std::sin(i * 2.1f)});
            body->setDrag(0.05f);
            balls.push_back(body);
        }
        for (int i = 0; i < 200; ++i) engine.runFrame(STEP);
        for (PhysicsBody* b : balls) {
            const glm::vec3 p = b->transform().position();
            // Positions are compared as text with six decimals, so even a small drift breaks the
            // equality.
            trace += std::to_string(p.x) + "," + std::to_string(p.z) + ";";
        }
        // The order in which the recorders are found is part of the trace too, so it must also be
        // the same in both runs.
        for (Recorder* r : engine.findObjectsOfType<Recorder>()) {
            for (const auto& e : r->events) trace += e.what + e.other + std::to_string(e.step) + ";";
        }
        return trace;
    };
    const std::string first = run(0);
    EXPECT_EQ(run(37), first);
    // Two empty event lists would also be equal. This makes sure that at least one ball entered a
    // zone and there was something to compare.
    EXPECT_NE(first.find("enterBall"), std::string::npos);
}
