/*
 * Enters the start-up scene through the engine and checks what it sets up: one persistent house
 * keeper object, a started session, the shipped catalogues and the timed Game Center refresh. The
 * cases share the store, the log and the list of Game Center reports that come with the fixture.
 * Stored values and the Game Center setting go in before the scene is entered, because start-up
 * works from them. The cases for level roots and dummy discs build their own objects instead of
 * entering a scene.
 */
#include "SceneFixture.h"
#include "SmallCatalogues.h"

#include "game/gamecenter/GameKit.h"
#include "game/startup/HouseKeeperInit.h"
#include "game/startup/LevelRootObjects.h"
#include "game/trophy/TrophyData.h"
#include "game/upgrade/UpgradeData.h"
#include "game/volisk/VoliskData.h"

#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "services/webservice/VoliskConnect.h"

namespace game_test {

using game::HouseKeeperInit;

class StartupTest : public SceneFixture {
protected:
    // Looks for the exact text "resend", so a trophy sync such as "all:Loops,IceFishing" is not
    // counted. The result is a running total for the test, which is why later checks expect 2 and
    // 3 rather than 1 again.
    int refreshes() const {
        int count = 0;
        for (const std::string& report : gameCenterReports) count += report == "resend" ? 1 : 0;
        return count;
    }
    // Start-up goes on to the menu through the load screen at once; holding that load keeps the
    // start-up scene for tests of what it does while it is there.
    void holdSceneLoads() {
        // Must be installed before enterScene, since the load is requested during start-up. The
        // lambda keeps a pointer to the fixture, so it may run only while the fixture lives.
        game::GamePlatform::setSceneLoader([this](const std::string& scene) { heldLoads.push_back(scene); });
    }
    std::vector<std::string> heldLoads;
};

TEST_F(StartupTest, FirstSceneCreatesTheOneHouseKeeperAndStartsTheSession) {
    fa::FlurryAnalytics::setPlatformBridge(nullptr);  // the desktop bridge, as the program runs
    // The store keeps the enum value of the disc id, not its place in the catalogue. Start-up has
    // to turn it into an index, which the check on getCurrentVolisk below compares with a look-up
    // of the same id.
    store().setInt("lastusedvolisk", static_cast<int>(game::VoliskReferenceId::Volisk010));
    enterScene("startup");

    EXPECT_EQ(objectsNamed("HouseKeeper"), 1);
    engine::SceneObject* houseKeeper = HouseKeeperInit::theHouseKeeper();
    ASSERT_NE(houseKeeper, nullptr);
    EXPECT_TRUE(houseKeeper->isPersistent());
    std::vector<std::string> types;
    for (engine::Component* c : houseKeeper->components()) types.push_back(c->typeName());
    // Compares whole lists, so a missing, extra or reordered component fails.
    EXPECT_EQ(types, (std::vector<std::string>{"MusicController", "VoliskConnect", "OrientationWatcher",
                                               "GameKit", "AdColonyConnect"}));
    EXPECT_NE(Zanvo::Plugins::VoliskConnect::GetTheInstance(), nullptr);

    // The fallback is 0, so a 1 can only come from a value that start-up stored.
    EXPECT_EQ(store().getInt("hasstartedbefore", 0), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "[FlurryAnalytics] StartSession"));
    EXPECT_TRUE(fa::FlurryAnalytics::wasInitialized());
    EXPECT_EQ(game::GamePlatform::antialiasing(), 4);

    const auto* discs = engine().find("VoliskData")->getComponent<game::VoliskData>();
    ASSERT_NE(discs, nullptr);
    EXPECT_EQ(discs->getCount(), 114);
    EXPECT_EQ(gc().getCurrentVolisk(), discs->getVoliskIndexForRefId(game::VoliskReferenceId::Volisk010));
    // The shipped catalogues keep every rule the game relies on.
    EXPECT_EQ(engine().find("TrophyData")->getComponent<game::TrophyData>()->getTrophyCount(), 53);
    // A lower bound, unlike the exact counts for discs (104 numbered ones and 10 bonus ones make
    // 114) and trophies.
    EXPECT_GE(engine().find("UpgradeData")->getComponent<game::UpgradeData>()->getUpgradeCount(), 5);
    EXPECT_FALSE(log.contains("refused"));
    // Catalogue textures are generated into the build tree, which this data folder does not see.
    for (const engine::LogCapture::Line& line : log.lines()) {
        // rfind with position 0 matches at the start of the text alone, so an error is tolerated
        // only if it begins with "Missing texture".
        if (line.level == engine::LogLevel::Error) {
            EXPECT_EQ(line.text.rfind("Missing texture", 0), 0u) << line.text;
        }
    }
}

TEST_F(StartupTest, LaterScenesCreateNoSecondHouseKeeperAndRefreshOnce) {
    useGameCenter();
    enterScene("startup");
    frames(3);
    // The first scene must not refresh at all; with another starting value the count of 1 below
    // would prove nothing.
    ASSERT_EQ(refreshes(), 0);

    // Entering the same scene again repeats its start-up work, which must find the existing house
    // keeper and add exactly one refresh.
    enterScene("startup");
    frames(3);
    EXPECT_EQ(objectsNamed("HouseKeeper"), 1);
    EXPECT_EQ(refreshes(), 1);
    enterScene("loading");
    EXPECT_EQ(objectsNamed("HouseKeeper"), 1);
}

TEST_F(StartupTest, RefreshEveryThreeHundredSecondsOfRealTimeEvenWhilePausedAndOnResume) {
    useGameCenter();
    holdSceneLoads();
    enterScene("startup");
    EXPECT_EQ(heldLoads, std::vector<std::string>{"loading"});
    EXPECT_EQ(game::GameController::getSceneToLoad(), "mainmenu");
    // Taken after the scene is entered, so that the 300 seconds are measured from start-up and not
    // from the creation of the engine.
    const double started = engine().time().realtimeSinceStartup();
    // With a time scale of 0 the scaled clock stands still, so a refresh timed by it would never
    // come.
    engine().time().setTimeScale(0.0f);

    // Frames of 10 s: the clock reaches started + 300 in frame 30.
    frames(29, 10.0);
    EXPECT_EQ(refreshes(), 0);
    frames(1, 10.0);
    EXPECT_EQ(refreshes(), 1);
    EXPECT_DOUBLE_EQ(engine().time().realtimeSinceStartup() - started, 300.0);
    // The interval starts again at the refresh: these 29 frames end at 590 s, and the next one
    // reaches 600 s and gives the second refresh.
    frames(29, 10.0);
    EXPECT_EQ(refreshes(), 1);
    frames(1, 10.0);
    EXPECT_EQ(refreshes(), 2);

    engine().applicationPause(true);
    EXPECT_EQ(refreshes(), 2);
    // Coming back refreshes at once, though no clock time has passed since the refresh at 600 s;
    // going into the pause does not.
    engine().applicationPause(false);
    EXPECT_EQ(refreshes(), 3);
}

}  // namespace game_test

namespace game_test {

TEST_F(StartupTest, GameCenterSignInSyncsTheTrophiesOfTheStartupScene) {
    useGameCenter();
    store().setInt("trophy.IceFishing.unlocked", 1);
    store().setInt("trophy.Loops.unlocked", 1);
    // Keeps the start-up scene, and with it the trophy catalogue that GameKit reads at sign-in.
    holdSceneLoads();
    enterScene("startup");
    frames(1);
    ASSERT_NE(game::GameKit::getInstance(), nullptr);
    ASSERT_NE(game::GameKit::getInstance()->getTrophyData(), nullptr);
    EXPECT_TRUE(HouseKeeperInit::theHouseKeeper()->sendMessage("gameCenterLoginOk", "EditorPlayer"));
    // The trophies were stored in the opposite order; the report follows the catalogue, where
    // Loops has index 7 and IceFishing index 44.
    EXPECT_EQ(gameCenterReports, std::vector<std::string>{"all:Loops,IceFishing"});
    HouseKeeperInit::theHouseKeeper()->sendMessage("gameCenterLoginOk", "EditorPlayer");
    EXPECT_EQ(gameCenterReports.size(), 1u);
}

}  // namespace game_test

namespace game_test {

TEST_F(StartupTest, LevelRootObjectsSwitchOnTheCurrentLevelOnly) {
    engine::SceneObject& holder = engine().createObject("LevelRootObjects");
    auto* roots = holder.addComponent<game::LevelRootObjects>();
    // "LevelB" is a prefix of "LevelB2" and stands before it, so a search by prefix would switch
    // on the wrong root.
    for (const char* name : {"LevelB", "LevelM", "LevelB2"}) roots->levelRootObjects.push_back(&engine().createObject(name));
    gc().setCurrentWorldAndLevel(13, 9);
    EXPECT_TRUE(roots->activateOnly(gc().getCurrentLevelRootObjectName()));
    EXPECT_FALSE(roots->levelRootObjects[0]->activeSelf());
    EXPECT_FALSE(roots->levelRootObjects[1]->activeSelf());
    EXPECT_TRUE(roots->levelRootObjects[2]->activeSelf());
    EXPECT_EQ(roots->findLevelRoot("LevelM"), roots->levelRootObjects[1]);
    EXPECT_FALSE(roots->activateOnly("Level7"));
}

}  // namespace game_test

namespace game_test {

TEST_F(StartupTest, DummyDiscsAreNamedAfterTheirDiscOnTheDiscLayer) {
    engine::SceneObject& holder = engine().createObject("VoliskData");
    // The object stays inactive until the catalogue is filled, so that it is switched on with its
    // data complete.
    holder.setActive(false);
    auto* discs = holder.addComponent<game::VoliskData>();
    fillSoundVoliskCatalogue(*discs);
    holder.setActive(true);
    ASSERT_EQ(discs->getCount(), 114);

    engine::SceneObject* dummy = discs->instantiateDummyVolisk(4);
    ASSERT_NE(dummy, nullptr);
    // Indexes count from 0 and disc numbers from 1, so index 4 is Volisk005. The bonus discs
    // follow number 094: index 94 is BonusLevel1 and index 95 is BonusLevel2.
    EXPECT_EQ(dummy->name(), "Disc Volisk005");
    EXPECT_EQ(dummy->layer(), 9);
    EXPECT_NE(dummy->getComponent<engine::MeshRenderer>(), nullptr);
    discs->updateDummyVolisk(*dummy, 95);
    EXPECT_EQ(dummy->name(), "Disc BonusLevel2");
    EXPECT_EQ(discs->instantiateDummyVolisk(114), nullptr);
    EXPECT_EQ(discs->instantiateIngameVolisk(0), nullptr);  // no in-game template set
}

}  // namespace game_test

namespace game_test {

TEST_F(StartupTest, SignInAfterTheStartupCatalogueIsGoneSkipsTheSyncForLater) {
    useGameCenter();
    store().setInt("trophy.Loops.unlocked", 1);
    holdSceneLoads();
    enterScene("startup");
    frames(1);
    ASSERT_NE(game::GameKit::getInstance(), nullptr);
    engine::SceneObject* catalogue = engine().find("TrophyData");
    ASSERT_NE(catalogue, nullptr);
    catalogue->destroy();
    // Runs a frame between the destruction and the sign-in, so that the catalogue is gone when the
    // handler looks for it.
    frames(1);

    HouseKeeperInit::theHouseKeeper()->sendMessage("gameCenterLoginOk", "EditorPlayer");
    EXPECT_TRUE(gameCenterReports.empty());
    // The mark stays unset, so a later sign-in can still send the trophies.
    EXPECT_FALSE(store().hasKey("hassynchedgamecenter"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "GameKit could not find the \"TrophyData\" object"));
}

}  // namespace game_test

namespace game_test {

TEST_F(StartupTest, ASecondGameKitSaysSoAndTheFirstStaysTheInstance) {
    enterScene("startup");
    frames(1);
    game::GameKit* first = game::GameKit::getInstance();
    ASSERT_NE(first, nullptr);
    engine().createObject("Copy").addComponent<game::GameKit>();
    // Gives the second component a frame to start, notice the first one and log the error.
    frames(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "GameKit already instantiated"));
    EXPECT_EQ(game::GameKit::getInstance(), first);
}

}  // namespace game_test
