/*
 * Starts levels by catalogue number or by scene name and checks which level root is played, where
 * its medal is stored and what is logged when something is missing. LevelLauncher::start takes a
 * world and a level and goes through the load screen, while startScene, which openCourse uses,
 * opens a scene by name. Changed scenes are made by editing the course's JSON and writing it into
 * a copy of the data folder, so an engine has to be started on that copy before the scene is
 * opened. Engine restarts keep the settings and the game run, which a test with several cases has
 * to reset itself.
 */
#include "LevelFixture.h"
#include "SceneJson.h"

namespace level_test {

using State = level::VoliskBehaviour::State;
using nlohmann::json;

class LevelLauncherTest : public LevelFixture {};

TEST_F(LevelLauncherTest, AWorldAndLevelStartThroughTheLoadScreenAndPlayThatLevel) {
    // The course standing in as the scene of world 0 (its root is the first level's).
    startEngine(copyOfData("leisure00", courseText()));
    ASSERT_TRUE(level::LevelLauncher::start(engine(), 0, 0));
    // A true result from start means only that loading has begun, so the scene name is polled for
    // at most 60 frames, one second of game time.
    for (int i = 0; i < 60 && engine().sceneName() != "leisure00"; ++i) frames(1);
    ASSERT_EQ(engine().sceneName(), "leisure00");
    frames(2);
    ASSERT_NE(controller(), nullptr);
    // Levels count from 0 but their root objects from 1, so level 0 plays the root "Level1".
    EXPECT_EQ(controller()->getCurrentLevelRootObject()->name(), "Level1");
    EXPECT_EQ(disc()->getState(), level::VoliskBehaviour::State::Ready);
    EXPECT_EQ(gc().getCurrentWorld(), 0);
    EXPECT_EQ(gc().getCurrentLevel(), 0);
}

TEST_F(LevelLauncherTest, ALevelTheCatalogueLacksOrWhoseSceneIsMissingIsRefused) {
    // Without the generated content no level scene is there.
    startEngine(TARNWICK_DATA_DIR, false);
    struct Case {
        int world, level;
        const char* logged;
    };
    // The first two cases fail in the catalogue. The third is found there, since its scene name is
    // in the message, and fails because that scene cannot be read.
    for (const Case& c : {Case{0, 10, "There is no level 10 in world 0"}, Case{-1, 0, "There is no level 0 in world -1"},
                          Case{3, 2, "The scene 'western00' of world 3 level 2 cannot be read"}}) {
        SCOPED_TRACE(c.logged);
        EXPECT_FALSE(level::LevelLauncher::start(engine(), c.world, c.level));
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged));
        EXPECT_FALSE(engine().isLoadingScene());
    }
    EXPECT_FALSE(level::LevelLauncher::startScene(engine(), "no-such-course"));
}

TEST_F(LevelLauncherTest, NoLevelRootForTheChosenLevelIsLoggedAndPlayGoesOn) {
    // Chosen in the menus: world 0, level 4, whose root the course does not have.
    game::GamePlatform::setSceneLoader([](const std::string&) {});
    // Index 3 makes the controller look for a root named "Level4". The scene loader set above does
    // nothing, so openCourse is what opens the scene.
    gc().setCurrentWorldAndLevel(0, 3);
    game::GameController::loadSceneWithLoadScreen(level::LevelLauncher::TEST_COURSE_SCENE);
    openCourse();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unable to find level named 'Level4' in scene"));
    EXPECT_EQ(controller()->getCurrentLevelRootObject(), nullptr);
    EXPECT_EQ(disc()->getState(), State::Ready);
    throwDisc();
    frames(60);
    EXPECT_EQ(controller()->getLevelState(), level::LevelState::Playing);
    // A retry has to cope with the null level root as well and put the disc back to Ready.
    controller()->reloadLevel();
    frames(1);
    EXPECT_EQ(disc()->getState(), State::Ready);
}

TEST_F(LevelLauncherTest, OnlyAScenePlayedDirectlyPicksItsLevelFromWhatIsSwitchedOn) {
    // The course as the scene of world 0 with two level roots, both switched on in the file.
    json scene = json::parse(courseText());
    json& objects = scene["objects"];
    json level1 = *findNamed(objects, "Level1");
    std::set<std::string> ids;
    collectIds(level1, ids);
    // The suffix goes onto the collected ids, so "level1" becomes "level1_2" and the two roots do
    // not share ids within one scene.
    json level2 = renamedCopy(level1, ids, "_2");
    level2["name"] = "Level2";
    // Adding to the array can move its elements. That is harmless here because level1 is a copy
    // and LevelRootObjects is looked up afresh afterwards.
    objects.push_back(level2);
    (*findNamed(objects, "LevelRootObjects"))["components"][0]["fields"]["levelRootObjects"] = {"level1", "level1_2"};
    const std::filesystem::path data = copyOfData("leisure00", scene.dump());
    game::GamePlatform::setSceneLoader([](const std::string&) {});

    struct Case {
        const char* name;
        bool throughLoadScreen;
        const char* playedRoot;
        int medalLevel;
    };
    // Both cases choose level 1 in the game controller. Only the one announced through the load
    // screen plays it, as "Level2"; the scene opened directly plays "Level1", and its medal goes
    // to level 0.
    for (const Case& c : {Case{"chosen in the menus", true, "Level2", 1}, Case{"opened directly", false, "Level1", 0}}) {
        SCOPED_TRACE(c.name);
        startEngine(data);
        // Wiping the store and then dropping the game controller keeps the first case's gold medal
        // out of the second. The level is chosen after this, because reopenStore destroys the
        // controller that holds the choice.
        store().deleteAll();
        reopenStore();
        gc().setCurrentWorldAndLevel(0, 1);
        if (c.throughLoadScreen) game::GameController::loadSceneWithLoadScreen("leisure00");
        useScript(level::LevelLauncher::TEST_COURSE_INPUT);
        openCourse("leisure00");
        ASSERT_NE(controller()->getCurrentLevelRootObject(), nullptr);
        EXPECT_EQ(controller()->getCurrentLevelRootObject()->name(), c.playedRoot);
        flyUntilGoal();
        ASSERT_TRUE(disc()->isGoalReached());
        // Reopening makes the medals come from the settings file and not from the running game's
        // memory.
        reopenStore();
        EXPECT_EQ(gc().getBestMedalForLevel(0, c.medalLevel), game::Medal::Gold);
        // With two levels, 1 - medalLevel is the other one: 0 for the first case and 1 for the
        // second.
        EXPECT_EQ(gc().getBestMedalForLevel(0, 1 - c.medalLevel), game::Medal::None);
    }
}

TEST_F(LevelLauncherTest, ALevelSceneMissingAPartIsLoggedNeverACrash) {
    struct Case {
        const char* removed;
        const char* logged;
    };
    const Case cases[] = {
        {"Spawnpoint", "No 'Spawnpoint' object found in scene"},
        {"GoalReachedTargets", "No 'GoalReachedTargets' object found in scene"},
        {"GameSceneController", "No 'GameSceneController' object found in scene"},
        {"LevelRootObjects", "Unable to find level root objects."},
        {"LoopTunnelEntry", "No target animation set on tunnelEntry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        json scene = json::parse(courseText());
        json& objects = scene["objects"];
        // This case keeps the object and takes out a single field, while the others remove a whole
        // object from the scene.
        if (std::string(c.removed) == "LoopTunnelEntry") {
            (*findNamed(objects, "LoopTunnelEntry"))["components"][1]["fields"].erase("targetAnimation");
        } else {
            for (auto it = objects.begin(); it != objects.end(); ++it) {
                if ((*it)["name"] == c.removed) {
                    // Erasing invalidates the iterator, so the loop has to end here.
                    objects.erase(it);
                    break;
                }
            }
        }
        startEngine(copyOfData("broken", scene.dump()));
        // Cleared before the scene opens, so that a message from an earlier case cannot satisfy
        // the check.
        log.clear();
        ASSERT_TRUE(level::LevelLauncher::startScene(engine(), "broken"));
        frames(2);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged));
        if (disc()) {
            controller()->setScreens(&screens);
            throwDisc();
        }
        // Ten seconds of frames run whether or not there was a disc to throw. Getting through them
        // is the check.
        frames(60 * 10);
    }
}

}  // namespace level_test
