/*
 * Drives the static GameKitHandler calls through a GameKitDesktop bridge and checks the messages,
 * stored progress and log lines that come back. The fixture installs the bridge before each test
 * and removes it afterwards, on top of the in-memory settings store that the scene makes current.
 * A test of persistence calls restart(), which moves to a store on a file, so that later restarts
 * can read back what was written.
 */
#include "services/gamecenter/GameKitDesktop.h"
#include "services/gamecenter/GameKitHandler.h"

#include "engine/LogCapture.h"
#include "engine/SettingsStore.h"

#include "ServicesScene.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using Zanvo::Plugins::GameKitDesktop;
using Zanvo::Plugins::GameKitHandler;

class AliasListener : public engine::Component {
public:
    std::string alias;

protected:
    void awake() override { onMessage("gameCenterLoginOk", [this](const std::string& a) { alias = a; }); }
};

class GameKitDesktopTest : public ::testing::Test {
protected:
    void SetUp() override { GameKitHandler::setBridge(std::make_unique<GameKitDesktop>()); }
    void TearDown() override { GameKitHandler::setBridge(nullptr); }

    // Quitting and starting the program: a new bridge on the same settings file.
    void restart() {
        // The old bridge goes before the store is swapped and the new one comes after, so no
        // bridge spans two stores.
        GameKitHandler::setBridge(nullptr);
        engine::SettingsStore::setCurrent(nullptr);
        engine::SettingsStore::setCurrent(engine::SettingsStore::open(file));
        GameKitHandler::setBridge(std::make_unique<GameKitDesktop>());
    }

    services_test::ServicesScene scene;
    test_support::TempFolder folder{"tarnwick-gamekit"};
    std::string file = (folder.path() / "settings.db").string();
    engine::LogCapture log;
};

TEST_F(GameKitDesktopTest, SignsInALocalPlayerAndAnswersByMessage) {
    ASSERT_TRUE(GameKitHandler::isGameCenterAvailable());
    AliasListener* listener = scene.engine.createObject("HouseKeeper").addComponent<AliasListener>();
    GameKitHandler::logIn("HouseKeeper", "gameCenterLoginOk", "gameCenterLoginFail");
    EXPECT_EQ(listener->alias, GameKitDesktop::localPlayerAlias());
    EXPECT_FALSE(listener->alias.empty());

    GameKitHandler::logIn("Nobody", "gameCenterLoginOk", "gameCenterLoginFail");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no object \"Nobody\" to hear gameCenterLoginOk"));
}

TEST_F(GameKitDesktopTest, AchievementsAreMirroredAcrossARestart) {
    // This first restart leaves the in-memory store for the file; without it the next restart
    // would lose the progress set below.
    restart();
    GameKitHandler::setAchievementProgress("SnowMan", 40);
    GameKitHandler::setAchievementProgress("SnowMan", 25);  // progress never goes back
    // The empty names after the trailing commas add nothing: two entries result, each at 100.
    GameKitHandler::unlockMultipleAchievements("Loops,IceFishing,,");
    // Progress is capped, so 250 is read back as 100.
    GameKitHandler::setAchievementProgress("Odd", 250);
    restart();
    EXPECT_EQ(GameKitDesktop::achievements(),
              (std::map<std::string, double>{{"IceFishing", 100}, {"Loops", 100}, {"Odd", 100}, {"SnowMan", 40}}));
    EXPECT_EQ(GameKitHandler::achievementProgress("SnowMan"), 40.0);
    // An achievement never reported has no value, which differs from a progress of 0.
    EXPECT_FALSE(GameKitHandler::achievementProgress("Crashes").has_value());

    GameKitHandler::debugResetAchievements();
    restart();
    EXPECT_TRUE(GameKitDesktop::achievements().empty());
}

TEST_F(GameKitDesktopTest, ADamagedListStartsAfreshWithAnError) {
    // A list of bare numbers cannot be read as names with progress; it counts as empty, and later
    // writes must still work.
    engine::SettingsStore::current().setString(GameKitDesktop::ACHIEVEMENTS_KEY, "[1, 2]");
    EXPECT_TRUE(GameKitDesktop::achievements().empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, GameKitDesktop::ACHIEVEMENTS_KEY));
    GameKitHandler::setAchievementProgress("Loops", 100);
    EXPECT_EQ(GameKitHandler::achievementProgress("Loops"), 100.0);
}

}  // namespace
