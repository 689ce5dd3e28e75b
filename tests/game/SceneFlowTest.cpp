/*
 * Checks which scene the game controller asks for when a level starts, reloads or moves on, and
 * when the main menu is requested. A request does not load its target directly: the recorded load
 * is "loading", and the real target waits in the static getSceneToLoad(). The tests therefore look
 * at both, together with the current world and level.
 */
#include "GameFixture.h"

namespace game_test {

class SceneFlowTest : public GameFixture {};

TEST_F(SceneFlowTest, NextLevelGoesOnWithinAWorldAndIntoTheNextNormalWorld) {
    struct Case {
        int world, level;
        int nextWorld, nextLevel;
        const char* scene;
    };
    // Each row gives the current world and level, then the expected next pair and its scene. Level
    // 9 is a world's last, so {0, 9} moves on to {1, 0}.
    const Case cases[] = {
        {0, 3, 0, 4, "leisure00"},
        {0, 9, 1, 0, "leisure02"},
        {10, 9, 11, 0, "Snow02"},
        {11, 9, 12, 0, "leisure00"},  // the Master world borrows the normal worlds' scenes
        {12, 4, 12, 5, "pirate02"},
    };
    for (const Case& c : cases) {
        sceneLoads.clear();
        gc().setCurrentWorldAndLevel(c.world, c.level);
        gc().loadNextLevel();
        EXPECT_EQ(sceneLoads, std::vector<std::string>{"loading"}) << c.world << "/" << c.level;
        EXPECT_EQ(game::GameController::getSceneToLoad(), c.scene);
        EXPECT_EQ(gc().getCurrentWorld(), c.nextWorld);
        EXPECT_EQ(gc().getCurrentLevel(), c.nextLevel);
    }
}

TEST_F(SceneFlowTest, NextLevelPastTheLastNormalWorldLoadsNothing) {
    for (int world : {12, 13}) {
        sceneLoads.clear();
        log.clear();
        gc().setCurrentWorldAndLevel(world, 9);
        // The target scene is static and keeps its value from earlier requests, so it is compared
        // with what it was, not with an empty name.
        const std::string before = game::GameController::getSceneToLoad();
        gc().loadNextLevel();
        EXPECT_TRUE(sceneLoads.empty()) << world;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "loadNextLevel")) << world;
        EXPECT_EQ(gc().getCurrentWorld(), world);
        EXPECT_EQ(gc().getCurrentLevel(), 9);
        EXPECT_EQ(game::GameController::getSceneToLoad(), before);
    }
}

TEST_F(SceneFlowTest, MainMenuRequestsAreOneShot) {
    gc().loadMainMenuAndGoToShop();
    EXPECT_EQ(sceneLoads, std::vector<std::string>{"loading"});
    EXPECT_EQ(game::GameController::getSceneToLoad(), "mainmenu");
    EXPECT_TRUE(gc().shouldMainMenuGoToShop());
    EXPECT_FALSE(gc().shouldMainMenuGoToWorld());
    // Showing the menu uses the request up, so a later visit opens the menu normally.
    gc().didShowMainMenu();
    EXPECT_FALSE(gc().shouldMainMenuGoToShop());

    gc().loadMainMenuAndGoToWorld(4);
    EXPECT_TRUE(gc().shouldMainMenuGoToWorld());
    EXPECT_EQ(gc().getMainMenuWorldMenu(), 4);
    gc().didShowMainMenu();
    EXPECT_EQ(gc().getMainMenuWorldMenu(), -1);
}

TEST_F(SceneFlowTest, StartAndReloadLoadTheCurrentLevelsScene) {
    gc().setCurrentWorldAndLevel(13, 2);
    gc().startGame();
    EXPECT_EQ(game::GameController::getSceneToLoad(), "bonus02");
    // Points the target at the main menu in between, so the reload has to work out the level's
    // scene again.
    gc().loadMainMenu();
    gc().reloadCurrentLevel();
    EXPECT_TRUE(log.contains("GameController.reloadCurrentLevel() current is 2"));
    EXPECT_EQ(game::GameController::getSceneToLoad(), "bonus02");
    EXPECT_EQ(sceneLoads.size(), 3u);
}

TEST_F(SceneFlowTest, DebugLevelIsFoundBySceneAndRootName) {
    gc().setRunningDebugLevel("pirate02", "LevelB2");
    EXPECT_EQ(gc().getCurrentWorld(), 13);
    EXPECT_EQ(gc().getCurrentLevel(), 9);
    gc().setRunningDebugLevel("pirate02", "LevelM");
    EXPECT_EQ(gc().getCurrentWorld(), 12);
    EXPECT_EQ(gc().getCurrentLevel(), 5);
    // An unknown root object only logs a warning, and the level found by the previous call stays
    // current.
    gc().setRunningDebugLevel("pirate02", "Level42");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "Unable to find level 'Level42' in level-data. Please add it to GameController"));
    EXPECT_EQ(gc().getCurrentWorld(), 12);
    EXPECT_EQ(gc().getCurrentLevel(), 5);
}

}  // namespace game_test
