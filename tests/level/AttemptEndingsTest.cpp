#include "LevelFixture.h"

#include "level/FlightMath.h"
#include "level/camera/CameraScript.h"
#include "level/objects/StarScript.h"
#include "level/objects/WaterRingsBehaviour.h"

#include "game/trophy/TrophyData.h"

namespace level_test {

using State = level::VoliskBehaviour::State;

class AttemptEndingsTest : public LevelFixture {
protected:
    int trophyProgress(game::TrophyReferenceId id) {
        return gc().getTrophyProgress(*controller()->getTrophyData(), static_cast<int>(id));
    }

    // Puts the flying disc somewhere else, moving the given way.
    void teleport(const glm::vec3& position, const glm::vec3& velocity) {
        disc()->transform().setPosition(position);
        disc()->transform().setRotation(level::flight::lookRotation({velocity.x, 0.0f, velocity.z}));
        body().setVelocity(velocity);
    }
};

TEST_F(AttemptEndingsTest, CrashWaterAndLeavingTheWorldEndTheAttemptWithoutAMedal) {
    struct Case {
        const char* name;
        std::function<void()> fly;
        State state;
        const char* header;
        float fade;
        int crashes;
    };
    const Case cases[] = {
        // Hard right from the start: into the rock wall beside the first stretch.
        {"wall", [this] { steer(+1, 40); }, State::Crashed, "TRY AGAIN", 0.3f, 1},
        // Hard left: out over the lake, where the disc runs out of speed and falls in.
        {"water", [this] { steer(-1, 70); }, State::CrashedIntoWater, "TRY AGAIN", 0.3f, 1},
        {"out of bounds",
         [this] {
             frames(60);
             teleport({480.0f, 20.0f, 300.0f}, {150.0f, 0.0f, 0.0f});
         },
         State::OutOfWorldBounds, "FLEW TOO FAR", 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEngine(TARNWICK_DATA_DIR);
        store().deleteAll();
        reopenStore();
        screens = {};
        openCourse();
        // Rings of earlier attempts, in this theme family and in another.
        for (game::TrophyReferenceId rings : {game::TrophyReferenceId::LeisureRings1, game::TrophyReferenceId::WesternRings1}) {
            gc().addToTrophyProgress(*controller()->getTrophyData(), static_cast<int>(rings), 4);
        }
        throwDisc();
        c.fly();
        bool sawWater = false;
        for (int i = 0; i < 60 * 20 && disc()->getState() == State::Flying; ++i) {
            frames(1);
            // Over the lake the ground probe measures to the water's surface.
            if (disc()->isFlying() && discPosition().x < -100.0f && disc()->isDistanceToGroundValid()) {
                EXPECT_NEAR(disc()->getDistanceToGround(), discPosition().y - 1.0f, 0.5f);
                sawWater = true;
            }
        }
        EXPECT_EQ(disc()->getState(), c.state);
        EXPECT_EQ(sawWater, c.state == State::CrashedIntoWater);
        const level::GameSceneController& ctl = *controller();
        EXPECT_EQ(ctl.getLevelState(), level::LevelState::ShowingLevelEndScreen);
        ASSERT_EQ(screens.results.size(), 1u);
        const level::LevelResult& r = screens.results.front();
        EXPECT_EQ(r.header, c.header);
        EXPECT_TRUE(r.forceHideNextButton);
        EXPECT_FLOAT_EQ(r.fadeAmount, c.fade);
        EXPECT_EQ(r.medal, game::Medal::None);
        EXPECT_EQ(trophyProgress(game::TrophyReferenceId::Crashes), c.crashes);
        // A failed attempt takes back the ring counters of the course's own family only.
        EXPECT_EQ(trophyProgress(game::TrophyReferenceId::LeisureRings1), 0);
        EXPECT_EQ(trophyProgress(game::TrophyReferenceId::WesternRings1), 4);
        // XP and coins still count what was collected; no medal is stored.
        const int stars = ctl.getStarsPickedUp();
        const float playTime = ctl.getPlayTime();
        EXPECT_GT(playTime, 0.5f);
        reopenStore();
        EXPECT_EQ(gc().getBestMedalForLevel(0, 0), game::Medal::None);
        EXPECT_EQ(gc().getPlayerXP(), stars);
        EXPECT_EQ(gc().getPlayerAccountBalance(), stars / 3);
        EXPECT_NEAR(gc().getTotalPlayTime(), playTime, 1e-3f);
    }
}

TEST_F(AttemptEndingsTest, TheGoalEnteredFromBehindDoesNothingUntilPassedFrontFirst) {
    openCourse();
    throwDisc();
    frames(30);
    // Backwards through the main volume, then the front one.
    teleport({45.0f, 20.0f, 1550.0f}, {0.0f, 0.0f, -150.0f});
    steps(30);
    EXPECT_TRUE(disc()->isFlying());
    EXPECT_LT(discPosition().z, 1490.0f);
    // Turned round: the front volume has been passed, so the main one finishes.
    teleport({45.0f, 20.0f, 1480.0f}, {0.0f, 0.0f, 150.0f});
    steps(20);
    EXPECT_TRUE(disc()->isGoalReached());
    ASSERT_EQ(screens.results.size(), 1u);
    EXPECT_EQ(screens.results.front().header, "LEVEL COMPLETE");
    EXPECT_FALSE(screens.results.front().forceHideNextButton);
}

TEST_F(AttemptEndingsTest, ARetryStartsAFreshAttemptWithAFreshDisc) {
    openCourse();
    const glm::vec3 spawn = discPosition();
    const std::uint64_t firstDisc = disc()->sceneObject().id();
    throwDisc();
    // Two stars, then sideways into the rock.
    frames(60 * 3);
    teleport({40.0f, 20.0f, 300.0f}, {150.0f, 0.0f, 0.0f});
    steps(20);
    ASSERT_TRUE(disc()->isCrashed());
    ASSERT_GT(controller()->getStarsPickedUp(), 0);
    ASSERT_NE(controller()->getLevelState(), level::LevelState::Playing);

    controller()->reloadLevel();
    frames(1);
    level::GameSceneController& ctl = *controller();
    EXPECT_NE(disc()->sceneObject().id(), firstDisc);
    EXPECT_EQ(engine().findObjectsOfType<level::VoliskBehaviour>().size(), 1u);
    EXPECT_EQ(disc()->getState(), State::Ready);
    EXPECT_EQ(discPosition(), spawn);
    EXPECT_EQ(ctl.getLevelState(), level::LevelState::ShowingLevelStartScreen);
    EXPECT_EQ(ctl.getCurrentLevelRetries(), 1);
    EXPECT_EQ(ctl.getStarsPickedUp(), 0);
    EXPECT_EQ(ctl.getCoinsPickedUp(), 0);
    EXPECT_EQ(ctl.getPlayTime(), 0.0f);
    for (level::StarScript* star : engine().findObjectsOfType<level::StarScript>()) {
        EXPECT_FALSE(star->isHit());
        EXPECT_TRUE(star->starModel->sceneObject().activeSelf());
    }
    // The banner shows only the throw hint on a retry.
    EXPECT_EQ(screens.levelStarts, (std::vector<bool>{true}));
    EXPECT_TRUE(screens.pauseButtonActive);
    // And the new disc flies as the first did.
    throwDisc();
    EXPECT_TRUE(disc()->isFlying());
    EXPECT_EQ(ctl.getLevelState(), level::LevelState::Playing);
}

TEST_F(AttemptEndingsTest, TheCameraFramesTheSpawnChasesTheDiscAndBacksOffAfterACrash) {
    openCourse();
    engine::Transform& camera = engine::Camera::main()->transform();
    auto* chase = camera.sceneObject().getComponent<level::CameraScript>();
    const glm::vec3 spawn = discPosition();
    EXPECT_NEAR(glm::length(camera.position() - (spawn + glm::vec3(0.0f, 1.5f, -5.0f))), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(camera.forward(), glm::normalize(spawn - camera.position())), 1.0f, 1e-4f);

    throwDisc();
    frames(72);
    // From 5 back and 1.5 up to 3 back and 1 up within about a second.
    EXPECT_GT(chase->getVoliskOffset().z, -3.3f);
    EXPECT_LT(chase->getVoliskOffset().y, 1.1f);
    EXPECT_GT((discPosition() - camera.position()).z, 2.0f);

    steer(+1, 40);
    for (int i = 0; i < 60 * 5 && !disc()->isCrashed(); ++i) frames(1);
    ASSERT_TRUE(disc()->isCrashed());
    const glm::vec3 atCrash = camera.position();
    steps(1);
    ASSERT_TRUE(chase->isCrashTargetSet());
    // 20 up and 20 back from where the camera was, along the disc's heading.
    const glm::vec3 target = chase->getCrashTargetPos();
    EXPECT_NEAR(target.y - atCrash.y, 20.0f, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec2(target.x - atCrash.x, target.z - atCrash.z)), 20.0f, 1e-3f);
    const float before = glm::length(target - camera.position());
    frames(90);
    EXPECT_LT(glm::length(target - camera.position()), before * 0.5f);
}

TEST_F(AttemptEndingsTest, WaterSplashesGoWhenTheirEffectEndsAndAtTheNextAttempt) {
    auto splashes = [&] { return engine().findObjectsOfType<level::WaterRingsBehaviour>().size(); };
    for (bool waitForTheEnd : {true, false}) {
        SCOPED_TRACE(waitForTheEnd ? "effect ends" : "retry at once");
        startEngine(TARNWICK_DATA_DIR);
        openCourse();
        throwDisc();
        steer(-1, 70);
        for (int i = 0; i < 60 * 20 && disc()->isFlying(); ++i) frames(1);
        ASSERT_EQ(disc()->getState(), State::CrashedIntoWater);
        frames(1);
        ASSERT_EQ(splashes(), 1u);
        EXPECT_TRUE(engine().findObjectOfType<level::WaterRingsBehaviour>()->isParticleEmitting());
        if (waitForTheEnd) {
            // 1.5 s of spray, then its last drops fall.
            frames(60 * 3);
        } else {
            controller()->reloadLevel();
            frames(1);
        }
        EXPECT_EQ(splashes(), 0u);
    }
}

}  // namespace level_test
