/*
 * Checks the player's saved progress: experience, coins, worlds, medals and options, both as the
 * controller reports them and as the store keeps them. Tests either act through gc() and look at
 * the store, or put values into the store and see what the controller makes of them. A restart()
 * in between shows what is really saved, since the new controller knows nothing but the file.
 * Unlocking builds on several of these at once: coins open worlds, medals open the next level and
 * experience opens the bonus levels.
 */
#include "GameFixture.h"

namespace game_test {

using game::ControlScheme;
using game::Medal;
using game::WorldTheme;

class ProgressTest : public GameFixture {};

TEST_F(ProgressTest, FirstRunReadsDefaultsAndLaterRunsAreNotFirst) {
    EXPECT_TRUE(gc().isFirstTimeTheGameIsRun());
    EXPECT_TRUE(gc().isSoundOn());
    EXPECT_FLOAT_EQ(game::GamePlatform::masterVolume(), 1.0f);
    EXPECT_EQ(gc().getControlScheme(), ControlScheme::Tap);
    EXPECT_EQ(gc().getPlayerXP(), 0);
    EXPECT_EQ(gc().getPlayerLevel(), 1);
    EXPECT_EQ(gc().getPlayerAccountBalance(), 0);
    EXPECT_FLOAT_EQ(gc().getTotalPlayTime(), 0.0f);
    // The mark is stored during the first run already, yet that run still reports itself as the
    // first. The answer is therefore settled before the mark is written.
    EXPECT_EQ(store().getInt("hasstartedbefore", 0), 1);

    gc().addToPlayerAccountBalance(40);
    gc().addToTotalPlayTime(12.5f);
    gc().toggleSound();
    restart();
    EXPECT_FALSE(gc().isFirstTimeTheGameIsRun());
    EXPECT_EQ(gc().getPlayerAccountBalance(), 40);
    EXPECT_FLOAT_EQ(gc().getTotalPlayTime(), 12.5f);
    EXPECT_FALSE(gc().isSoundOn());
    // The stored option has to be applied to the volume as well when a new run starts, not just
    // read back.
    EXPECT_FLOAT_EQ(game::GamePlatform::masterVolume(), 0.0f);
    restart();
    EXPECT_FALSE(gc().isFirstTimeTheGameIsRun());
}

TEST_F(ProgressTest, XPCurveAndLevelUps) {
    // The pairs stand on both sides of a step. The steps fit 4 * (level - 1) * (level + 4): level
    // 2 starts at 4 * 1 * 6 = 24 and level 10 at 4 * 9 * 14 = 504. Negative experience counts as
    // level 1.
    const std::pair<int, int> xpToLevel[] = {{0, 1},   {23, 1},  {24, 2},   {55, 2},   {56, 3},
                                             {143, 4}, {144, 5}, {503, 9},  {504, 10}, {1064, 15},
                                             {6864, 40}, {10583, 49}, {10584, 50}, {-500, 1}};
    for (const auto& [xp, level] : xpToLevel) EXPECT_EQ(game::GameController::getLevelForXP(xp), level) << xp;
    // The two functions must be inverses: the first point of a level belongs to it and the point
    // before to the level below. Level 1 has none below, hence the lower bound of 1.
    for (int level = 1; level <= 60; ++level) {
        const int start = game::GameController::getXPNeededForPlayerLevel(level);
        EXPECT_EQ(game::GameController::getLevelForXP(start), level);
        EXPECT_EQ(game::GameController::getLevelForXP(start - 1), std::max(level - 1, 1));
    }

    EXPECT_FALSE(gc().addToPlayerXP(23));
    EXPECT_TRUE(eventsNamed("Reach Level").empty());
    // The sum of 600 is exactly where level 11 starts, and the event carries the level reached,
    // not the ones passed.
    EXPECT_TRUE(gc().addToPlayerXP(577));  // 600 in all: several levels at once, one event
    ASSERT_EQ(eventsNamed("Reach Level").size(), 1u);
    EXPECT_EQ(eventsNamed("Reach Level")[0].parameters, (fa::EventParameters{{"Level", "11"}}));
    EXPECT_EQ(store().getInt("player.xp", 0), 600);
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "level/xp"));
}

TEST_F(ProgressTest, BuyingAWorldChecksCoinsAndOwnershipFirst) {
    // One coin short of the price of 30, to catch a comparison that is off by one.
    gc().addToPlayerAccountBalance(29);
    gc().buyWorld(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Trying to buy world, but not enough cash"));
    EXPECT_FALSE(gc().isWorldUnlocked(1));
    // A refused purchase leaves no trace: no coins are taken and no key is written.
    EXPECT_EQ(gc().getPlayerAccountBalance(), 29);
    EXPECT_FALSE(store().hasKey("world.leisure02.ispurchased"));

    gc().addToPlayerAccountBalance(31);
    gc().buyWorld(1);
    EXPECT_TRUE(gc().isWorldUnlocked(1));
    // 29 + 31 coins less the price of 30 leave 30, enough to pay again, so the refusal of the
    // second purchase below is not for lack of coins.
    EXPECT_EQ(gc().getPlayerAccountBalance(), 30);
    EXPECT_EQ(store().getInt("world.leisure02.ispurchased", 0), 1);
    ASSERT_EQ(eventsNamed("Purchase Levels").size(), 1u);
    EXPECT_EQ(eventsNamed("Purchase Levels")[0].parameters, (fa::EventParameters{{"Id", "Rivavor Avodede"}}));
    EXPECT_EQ(eventsNamed("Spend")[0].parameters, (fa::EventParameters{{"Amount", "30"}}));

    gc().buyWorld(1);
    gc().buyWorld(0);
    gc().buyWorld(14);
    // The first attempt and these three log one error each: the world is already bought, it is
    // open from the start, or it does not exist.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 4);
    EXPECT_EQ(gc().getPlayerAccountBalance(), 30);
    EXPECT_EQ(eventsNamed("Spend").size(), 1u);
    // World 0, the master world and the bonus world are open without a purchase.
    for (int always : {0, 12, 13}) EXPECT_TRUE(gc().isWorldUnlocked(always));
}

TEST_F(ProgressTest, MedalsOpenTheNextLevelAndPlayerLevelOpensBonusLevels) {
    EXPECT_TRUE(gc().isLevelUnlocked(0, 0));
    EXPECT_FALSE(gc().isLevelUnlocked(0, 5));
    // Bronze is enough to open the next level, and better medals keep it open.
    for (Medal medal : {Medal::Bronze, Medal::Silver, Medal::Gold}) {
        gc().setBestMedalForLevel(0, 4, medal);
        EXPECT_TRUE(gc().isLevelUnlocked(0, 5));
        EXPECT_EQ(gc().getBestMedalForLevel(0, 4), medal);
    }
    // The key counts levels from 1, so index 4 is saved under Level5, with gold as 3.
    EXPECT_EQ(store().getInt("lvl.leisure00.Level5.medal", 0), 3);
    gc().setCurrentWorldAndLevel(0, 4);
    EXPECT_TRUE(gc().isNextLevelUnlocked());
    gc().setCurrentWorldAndLevel(0, 9);
    // The last level of a world has no next one, whatever its medal.
    EXPECT_FALSE(gc().isNextLevelUnlocked());

    // 143 points are the end of player level 4 and one more reaches level 5, which opens the first
    // bonus level. The second one waits for level 10.
    gc().addToPlayerXP(143);
    EXPECT_FALSE(gc().isLevelUnlocked(13, 0));
    gc().addToPlayerXP(1);
    EXPECT_TRUE(gc().isLevelUnlocked(13, 0));
    EXPECT_FALSE(gc().isLevelUnlocked(13, 1));
}

TEST_F(ProgressTest, GoldInAllLevelsOfAThemeNeedsItsWorldsUnlocked) {
    for (int world : {3, 4, 5}) {
        for (int level = 0; level < 10; ++level) gc().setBestMedalForLevel(world, level, Medal::Gold);
    }
    // The purchases are written straight into the store, and the controller sees them without a
    // restart. With two of the three worlds bought, the gold in the third does not count yet.
    store().setInt("world.western00.ispurchased", 1);
    store().setInt("world.western01.ispurchased", 1);
    EXPECT_FALSE(gc().hasGoldInAllLevelsForTheme(WorldTheme::Western));
    store().setInt("world.western02.ispurchased", 1);
    EXPECT_TRUE(gc().hasGoldInAllLevelsForTheme(WorldTheme::Western));
    EXPECT_FALSE(gc().hasGoldInAllLevelsForTheme(WorldTheme::MasterWestern));
    // In world 12 two gold medals complete this theme, as its other levels belong to other themes.
    // No purchase is needed there.
    gc().setBestMedalForLevel(12, 0, Medal::Gold);
    gc().setBestMedalForLevel(12, 4, Medal::Gold);
    EXPECT_TRUE(gc().hasGoldInAllLevelsForTheme(WorldTheme::MasterLeisure));
    gc().setCurrentWorldAndLevel(4, 0);
    EXPECT_TRUE(gc().hasMedalInAllLevelsInCurrentWorld());
}

TEST_F(ProgressTest, ControlSchemeOtherThanTiltSteersByTap) {
    store().setInt("option.controlscheme", 5);
    restart();
    EXPECT_EQ(gc().getControlScheme(), ControlScheme::Tap);
    // Reading an unknown scheme as Tap does not rewrite it. The stored 5 stays until the player
    // switches, and the switch then starts from Tap.
    EXPECT_EQ(store().getInt("option.controlscheme", 0), 5);
    gc().toggleControlScheme();
    EXPECT_EQ(gc().getControlScheme(), ControlScheme::Tilt);
    EXPECT_EQ(store().getInt("option.controlscheme", 0), 1);
    gc().toggleControlScheme();
    EXPECT_EQ(store().getInt("option.controlscheme", 0), 0);
}

TEST_F(ProgressTest, UnsoundStoredValuesUnlockNothing) {
    // The values are stored before a controller exists, so its first load meets them all. Each one
    // is out of range or of the wrong type, and each must end in the answer that gives the player
    // least.
    store().setInt("option.sound", 2);
    store().setInt("player.accountbalance", -40);
    store().setInt("player.xp", -7);
    store().setFloat("totalplaytime", -3.0f);
    store().setInt("lvl.leisure00.Level1.medal", 7);
    store().setInt("lvl.leisure00.Level2.medal", -1);
    // A text "1" under a key that should hold a number does not count as a purchase.
    store().setString("world.leisure02.ispurchased", "1");
    store().setInt("app.adcontrol", 99);
    restart();
    EXPECT_FALSE(gc().isSoundOn());
    EXPECT_EQ(gc().getPlayerAccountBalance(), 0);
    EXPECT_EQ(gc().getPlayerXP(), 0);
    EXPECT_FLOAT_EQ(gc().getTotalPlayTime(), 0.0f);
    EXPECT_EQ(gc().getAppAdControl(), game::GameController::AD_CONTROL_MENU_PLAYHAVEN);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "\"player.accountbalance\""));
    EXPECT_EQ(gc().getBestMedalForLevel(0, 0), Medal::None);
    // Level index 1 depends on the medal of Level1 and index 2 on that of Level2. Neither 7 nor -1
    // is taken as a medal, so both stay locked.
    EXPECT_FALSE(gc().isLevelUnlocked(0, 1));
    EXPECT_FALSE(gc().isLevelUnlocked(0, 2));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "\"lvl.leisure00.Level1.medal\""));
    EXPECT_FALSE(gc().isWorldUnlocked(1));
    // The negative balance was read as 0, so the world cannot be bought either.
    gc().buyWorld(1);
    EXPECT_FALSE(gc().isWorldUnlocked(1));
}

TEST_F(ProgressTest, ClearAllSavedDataStartsOverAsAFirstRun) {
    gc().addToPlayerAccountBalance(500);
    gc().addToPlayerXP(300);
    gc().buyWorld(1);
    gc().toggleControlScheme();
    gc().setBestMedalForLevel(0, 0, Medal::Gold);
    // This key is put in directly, to show that clearing empties the whole store and not just the
    // values the controller keeps itself.
    store().setInt("newil_shop", 1);
    // After the restart this is no longer a first run, so the answer after clearing comes from the
    // clearing itself.
    restart();
    ASSERT_FALSE(gc().isFirstTimeTheGameIsRun());

    gc().clearAllSavedData();
    EXPECT_TRUE(gc().isFirstTimeTheGameIsRun());
    // The mark is written again at once, so the next start will not count as a first run.
    EXPECT_EQ(store().getInt("hasstartedbefore", 0), 1);
    EXPECT_EQ(gc().getPlayerAccountBalance(), 0);
    EXPECT_EQ(gc().getPlayerXP(), 0);
    EXPECT_EQ(gc().getControlScheme(), ControlScheme::Tap);
    EXPECT_FALSE(gc().isWorldUnlocked(1));
    EXPECT_EQ(gc().getBestMedalForLevel(0, 0), Medal::None);
    EXPECT_FALSE(store().hasKey("newil_shop"));
    // The experience is gone from the store and not saved as 0. The controller's own copy has been
    // reset as well, or the old value would still be reported above.
    EXPECT_FALSE(store().hasKey("player.xp"));
}

}  // namespace game_test
