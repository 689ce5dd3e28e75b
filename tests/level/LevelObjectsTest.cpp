/*
 * Flies the disc through the test course, or builds single objects by hand, to check what
 * triggers, goal targets, tunnels, boost rings, force zones and stars do to the disc and to the
 * next attempt. Course tests open the scene, throw the disc and advance with flyUntil, which stops
 * close to the physics step where something changes, so forces and timers can be compared with
 * exact values. The objects stand one behind another along the flight, so the waits have to follow
 * that order. reloadLevel starts the next attempt in the same scene, which shows what is restored
 * and what is kept.
 */
#include "LevelFixture.h"

#include "level/objects/FanBehaviour.h"
#include "level/objects/GoalReachedTargets.h"
#include "level/objects/ScaleDownTrigger.h"
#include "level/objects/SpeedzoneBehaviour.h"
#include "level/objects/StarScript.h"
#include "level/objects/TunnelEntry.h"

#include "game/upgrade/UpgradeData.h"

#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace level_test {

using State = level::VoliskBehaviour::State;

class LevelObjectsTest : public LevelFixture {
protected:
    // Flies straight on (no steering) until the condition holds, one physics step at a time.
    bool flyUntil(const std::function<bool()>& condition, int maxSteps = 600) {
        // The condition is tested before each step and once more after the last, so it may already
        // hold on entry and may also come true on the final step. At 0.025 s a step, the default
        // 600 steps are 15 seconds of flight.
        for (int i = 0; i < maxSteps; ++i) {
            if (condition()) return true;
            steps(1);
        }
        return condition();
    }

    // Gives null when the scene has no such component; the callers use the result unchecked, so
    // they need the course to be open.
    template <class T> T* the() { return engine().findObjectOfType<T>(); }
};

TEST_F(LevelObjectsTest, ASwitchedOffScaleDownTriggerLeavesEverythingAloneAtEachAttempt) {
    struct Case {
        const char* name;
        float speed;
        bool withTarget;
    };
    for (const Case& c : {Case{"speed 0", 0.0f, true}, Case{"no target", 2.0f, false}}) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& target = engine().createObject("Target");
        target.transform().setLocalScale({3.0f, 2.0f, 1.0f});
        engine::SceneObject& holder = engine().createObject("Trigger");
        // The fields are filled in while the object is inactive, so that they are in place when
        // switching it on starts the component.
        holder.setActive(false);
        auto* trigger = holder.addComponent<level::ScaleDownTrigger>();
        trigger->speed = c.speed;
        trigger->targetObject = c.withTarget ? &target.transform() : nullptr;
        trigger->deactivateTargetWhenDone = true;
        holder.setActive(true);
        ASSERT_TRUE(trigger->isSwitchedOff());
        // Differs from the (3, 2, 1) the target had when the trigger was switched on. If init
        // restored anything, the scale would jump back or the target would become active again.
        target.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        target.setActive(false);
        trigger->init();
        EXPECT_EQ(target.transform().localScale(), glm::vec3(0.5f));
        EXPECT_FALSE(target.activeSelf());
    }
}

TEST_F(LevelObjectsTest, GoalTargetsPassOverEmptySlotsAndMayGiveNone) {
    engine::SceneObject& a = engine().createObject("A");
    engine::SceneObject& b = engine().createObject("B");
    a.transform().setPosition({0.0f, 0.0f, 100.0f});
    b.transform().setPosition({0.0f, 0.0f, 200.0f});
    engine::SceneObject& holder = engine().createObject("GoalReachedTargets");
    holder.setActive(false);
    auto* targets = holder.addComponent<level::GoalReachedTargets>();
    targets->targets = {nullptr, &a.transform(), nullptr, &b.transform(), nullptr};
    holder.setActive(true);
    // Empty slots are reported when the object is switched on, but they do not stop the remaining
    // targets from being used.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "A null target is found - please fill out targets-array or reduce its size"));
    // From z 190, B at 200 is 10 away and A at 100 is 90 away, so B is nearest.
    EXPECT_EQ(targets->getNearestTarget({0.0f, 0.0f, 190.0f}), &b.transform());
    // The search wraps round: after B in slot 3 come the empty slots 4 and 0, then A in slot 1.
    // From A it passes slot 2 and reaches B.
    EXPECT_EQ(targets->getNextTarget(&b.transform()), &a.transform());
    EXPECT_EQ(targets->getNextTarget(&a.transform()), &b.transform());
    // With nothing but empty slots the wrapping search still has to end, and it gives null.
    targets->targets = {nullptr, nullptr};
    EXPECT_EQ(targets->getNearestTarget({0.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(targets->getNextTarget(nullptr), nullptr);
    targets->targets.clear();
    EXPECT_EQ(targets->getNearestTarget({0.0f, 0.0f, 0.0f}), nullptr);
}

TEST_F(LevelObjectsTest, WithoutGoalTargetsTheDiscAndCameraSkipTheGoalFlight) {
    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    openCourse();
    // Emptied after the course has opened and before the goal is reached, so the disc finds no
    // target to fly to.
    engine().find("GoalReachedTargets")->getComponent<level::GoalReachedTargets>()->targets = {nullptr, nullptr, nullptr};
    flyUntilGoal();
    ASSERT_TRUE(disc()->isGoalReached());
    EXPECT_EQ(disc()->getGoalReachedFlyToTarget(), nullptr);
    engine::Transform& camera = engine::Camera::main()->transform();
    // Compared exactly after 120 frames, two seconds later: without a target the camera must not
    // move at all, yet the level end screen still has to appear.
    const glm::vec3 cameraAtGoal = camera.position();
    frames(120);
    EXPECT_TRUE(disc()->isGoalReached());
    EXPECT_EQ(camera.position(), cameraAtGoal);
    EXPECT_EQ(controller()->getLevelState(), level::LevelState::ShowingLevelEndScreen);
}

TEST_F(LevelObjectsTest, ATunnelWithoutItsAnimationOrItsWallsDoesNotStopPlay) {
    struct Case {
        const char* name;
        bool dropAnimation;
        State passed;  // what the disc does at the loop
    };
    for (const Case& c : {Case{"no animation", true, State::Crashed}, Case{"no walls", false, State::Flying}}) {
        SCOPED_TRACE(c.name);
        // Each case takes a part away from the loaded tunnel, so each gets a fresh engine and an
        // intact course.
        startEngine(TARNWICK_DATA_DIR);
        openCourse();
        level::TunnelEntry* loop = engine().find("LoopTunnelEntry")->getComponent<level::TunnelEntry>();
        if (c.dropAnimation) {
            loop->targetAnimation = nullptr;
        } else {
            loop->tunnelColliderObject = nullptr;
        }
        throwDisc();
        bool rode = false;
        // Ends past the loop at z 760, on a crash or after eight seconds. The ride may be over by
        // then, so rode remembers whether it was seen in any frame.
        for (int i = 0; i < 60 * 8 && discPosition().z < 760.0f && !disc()->isCrashed(); ++i) {
            frames(1);
            rode = rode || disc()->isFlyingInTunnel();
        }
        // The animation carries the ride, so only dropping that prevents it; missing walls do not.
        EXPECT_EQ(rode, !c.dropAnimation);
        // Without the ride the disc meets the tunnel's walls; without walls the ride is as ever.
        EXPECT_EQ(disc()->getState(), c.passed);
        controller()->reloadLevel();
        frames(2);
        EXPECT_EQ(disc()->getState(), State::Ready);
    }
}

TEST_F(LevelObjectsTest, TheBoostRingQueuesItsPushAlongTheRingsAxis) {
    openCourse();
    throwDisc();
    // Past the throw push, the next push is the ring's.
    ASSERT_TRUE(flyUntil([&] { return disc()->getBoosts().empty(); }));
    // The throw queues a push of its own, so the list has to run empty first; otherwise this wait
    // would end at once on the throw's push.
    ASSERT_TRUE(flyUntil([&] { return !disc()->getBoosts().empty(); }));
    EXPECT_NEAR(discPosition().z, 200.0f, 35.0f);
    // A reference into the disc's own list, so no frame may run while it is in use.
    const level::BoostOverTime& push = disc()->getBoosts().front();
    EXPECT_NEAR(push.forceZ, 5000.0f, 1e-2f);
    EXPECT_NEAR(push.forceX, 0.0f, 1e-2f);
    EXPECT_NEAR(push.forceY, 0.0f, 1e-2f);
    EXPECT_LE(push.timeLeft, 0.5f);
    // A push of 0.5 s that has lost one step of 0.025 s stands at 0.475 and passes, while a second
    // step would bring it to the excluded 0.45.
    EXPECT_GT(push.timeLeft, 0.45f);
}

TEST_F(LevelObjectsTest, TheSpeedZoneAndTheFanPushWithTheirForceWhileTheDiscIsInside) {
    openCourse();
    throwDisc();
    struct Zone {
        const char* name;
        std::function<bool()> active;
        float force;
        bool loopSound;
    };
    const Zone zones[] = {
        {"speed zone", [&] { return the<level::SpeedzoneBehaviour>()->isSpeedzoneActive(); }, 120.0f, true},
        {"fan", [&] { return the<level::FanBehaviour>()->isFanActive(); }, 150.0f, false},
    };
    for (const Zone& zone : zones) {
        SCOPED_TRACE(zone.name);
        ASSERT_TRUE(flyUntil(zone.active));
        // Two more steps take the disc properly inside, so the step measured next has the zone's
        // force for its whole length.
        steps(2);
        ASSERT_TRUE(zone.active());
        ASSERT_TRUE(disc()->getBoosts().empty());
        // One step inside, without pushes or steering: only the zone's force and the drag.
        const float before = body().velocity().z;
        // A frame of 1/60 s is shorter than a physics step of 0.025 s, so this cannot run two
        // steps and spoil the sum below.
        steps(1);
        ASSERT_TRUE(zone.active());
        const float dt = 0.025f;
        // The force is added first and the drag of 0.3 then divides the result. In the speed zone
        // 120 * 0.025 adds 3, so a speed of 100 would become 103 / 1.0075, about 102.23; the fan
        // adds 3.75.
        EXPECT_NEAR(body().velocity().z, (before + zone.force * dt) / (1.0f + 0.3f * dt), 0.01f);
        EXPECT_EQ(disc()->getSpeedzoneLoopVolume() > 0.0f, zone.loopSound);
        // Leaves this zone before the next one is looked for, and lets the count of speed zones
        // return to 0.
        ASSERT_TRUE(flyUntil([&] { return !zone.active(); }));
    }
    EXPECT_EQ(disc()->getSpeedZoneCount(), 0);
    // The speed zone's loop sound faded out after leaving it.
    EXPECT_EQ(disc()->getSpeedzoneLoopVolume(), 0.0f);
    // The counter is logged as it was before the change: 0 on entering and 1 on leaving.
    EXPECT_TRUE(log.contains("didEnterSpeedZone() isInSpeedZoneCounter 0"));
    EXPECT_TRUE(log.contains("didExitSpeedZone() isInSpeedZoneCounter 1"));
}

TEST_F(LevelObjectsTest, RandomSpawnTurnsStarsIntoCoinsAndTheDesignersCoinStays) {
    // The top level of the random-spawn upgrade: 15 % per star, so six stars give 90 %.
    store().setInt("upgrade.RandomSpawn.currentlevel", 4);
    openCourse();
    auto coins = [&] {
        int n = 0;
        for (level::StarScript* star : engine().findObjectsOfType<level::StarScript>()) n += star->isSetToCoin() ? 1 : 0;
        return n;
    };
    engine::SceneObject* designers = engine().find("CoinStar");
    ASSERT_NE(designers, nullptr);
    EXPECT_TRUE(designers->getComponent<level::StarScript>()->isSetToCoin());
    // Each attempt after a level end draws again; the designer's coin is never drawn or undone.
    std::vector<int> counts;
    for (int attempt = 0; attempt < 8; ++attempt) {
        counts.push_back(coins());
        EXPECT_TRUE(designers->getComponent<level::StarScript>()->isSetToCoin());
        // Showing the level end is what makes the following reload draw the coins again.
        controller()->showLevelEndScreen("TRY AGAIN", true, false, 0.3f, false);
        controller()->reloadLevel();
        frames(1);
    }
    for (int n : counts) EXPECT_TRUE(n == 1 || n == 2) << n;
    // A count of 1 is the designer's coin alone and 2 adds a drawn one. At 90 % per attempt, eight
    // misses in a row would have a chance of 0.1 to the power 8, and the engine's fixed seed makes
    // the draws repeatable.
    EXPECT_NE(std::count(counts.begin(), counts.end(), 2), 0);
    // A retry without a level end keeps the coins where they were.
    std::vector<bool> before;
    // The lists are compared slot by slot, which relies on the stars being found in the same order
    // both times.
    for (level::StarScript* star : engine().findObjectsOfType<level::StarScript>()) before.push_back(star->isSetToCoin());
    controller()->reloadLevel();
    frames(1);
    std::vector<bool> after;
    for (level::StarScript* star : engine().findObjectsOfType<level::StarScript>()) after.push_back(star->isSetToCoin());
    EXPECT_EQ(after, before);
}

TEST_F(LevelObjectsTest, TheStarMagnetWidensTheReachOncePerScene) {
    store().setInt("upgrade.StarMagnet.currentlevel", 4);
    openCourse();
    EXPECT_FLOAT_EQ(controller()->getStarMagnetColliderSizeMultiplier(), 2.0f);
    auto* sphere = engine().find("Star1")->getComponent<engine::SphereCollider>();
    // Twice the star's own radius of 8. Widening it again on the reload below would give 32.
    EXPECT_FLOAT_EQ(sphere->radius(), 16.0f);
    controller()->reloadLevel();
    frames(1);
    EXPECT_FLOAT_EQ(sphere->radius(), 16.0f);
}

TEST_F(LevelObjectsTest, TheScaleDownTriggerHidesItsTargetAndTheNextAttemptBringsItBack) {
    openCourse();
    engine::SceneObject* banner = engine().find("Banner");
    ASSERT_NE(banner, nullptr);
    const glm::vec3 full = banner->transform().localScale();
    throwDisc();
    ASSERT_TRUE(flyUntil([&] { return the<level::ScaleDownTrigger>()->isTriggered(); }));
    // Twelve frames are 0.2 s, so the banner is still shrinking. The 30 that follow bring it to
    // 0.7 s, past the half second it needs.
    frames(12);
    EXPECT_LT(banner->transform().localScale().x, full.x);
    EXPECT_TRUE(banner->activeSelf());
    // Speed 2: gone after half a second.
    frames(30);
    EXPECT_FALSE(banner->activeSelf());
    controller()->reloadLevel();
    frames(1);
    EXPECT_TRUE(banner->activeSelf());
    // The scale must return exactly to the one saved before the throw, or the banner would change
    // from attempt to attempt.
    EXPECT_EQ(banner->transform().localScale(), full);
    EXPECT_FALSE(the<level::ScaleDownTrigger>()->isTriggered());
}

}  // namespace level_test
