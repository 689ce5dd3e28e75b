/*
 * Puts the trophy rules of the game controller to work on a full catalogue: unlocking, counting
 * progress, reporting to Game Center and the one-time sync. Unlock flags and progress live in the
 * store under keys built from the trophy name, so a case can prepare a state by writing them
 * directly. The catalogue belongs to the fixture and is passed into the calls, which lets a case
 * change one entry for itself.
 */
#include "GameFixture.h"
#include "SmallCatalogues.h"

namespace game_test {

using game::TrophyReferenceId;

class TrophyTest : public GameFixture {
protected:
    // The enum value serves as an index, which holds only while the catalogue lists its trophies
    // in enum order.
    static int index(TrophyReferenceId id) { return static_cast<int>(id); }
    FullTrophyData trophies;
};

TEST_F(TrophyTest, UnlockingCountsOnceAndReportsToGameCenter) {
    useGameCenter();
    EXPECT_TRUE(gc().unlockTrophy(trophies, index(TrophyReferenceId::SnowMan)));
    EXPECT_EQ(store().getInt("trophy.SnowMan.unlocked", 0), 1);
    EXPECT_EQ(gc().getNewTrophyCountForTrophyRoom(), 1);
    EXPECT_EQ(gameCenterReports, std::vector<std::string>{"SnowMan=100"});
    ASSERT_EQ(eventsNamed("Trophy Unlocked").size(), 1u);
    EXPECT_EQ(eventsNamed("Trophy Unlocked")[0].parameters,
              (fa::EventParameters{{"Trophy", "Trophy SnowMan"}}));

    // The return value tells whether this call unlocked the trophy. A repeat gives false and
    // leaves the new count, the report and the event as they were.
    EXPECT_FALSE(gc().unlockTrophy(trophies, index(TrophyReferenceId::SnowMan)));
    EXPECT_EQ(gc().getNewTrophyCountForTrophyRoom(), 1);
    EXPECT_EQ(gameCenterReports.size(), 1u);
    EXPECT_EQ(eventsNamed("Trophy Unlocked").size(), 1u);

    // The 53 trophies have indexes 0 to 52, so 53 is the first one out of range.
    EXPECT_FALSE(gc().unlockTrophy(trophies, 53));
    gc().resetNewTrophyCountForTrophyRoom();
    EXPECT_EQ(gc().getNewTrophyCountForTrophyRoom(), 0);
}

TEST_F(TrophyTest, WithoutGameCenterTrophiesStillUnlock) {
    EXPECT_TRUE(gc().unlockTrophy(trophies, index(TrophyReferenceId::CowCrash)));
    EXPECT_TRUE(gc().isTrophyUnlocked(trophies, index(TrophyReferenceId::CowCrash)));
    // Without Game Center the sync leaves its mark unset, so the trophies can still be sent once
    // it is available.
    gc().syncTrophiesToGameCenterIfNeeded(trophies);
    EXPECT_FALSE(store().hasKey("hassynchedgamecenter"));
}

TEST_F(TrophyTest, CountingTrophyUnlocksAtItsTargetAndKeepsCounting) {
    const int crashes = index(TrophyReferenceId::Crashes);
    // Adding 1 to 49 gives 50 and unlocks. The next call stores 51 but returns false, because the
    // result reports the unlock and not the progress.
    store().setInt("trophy.Crashes.progress", 49);
    EXPECT_TRUE(gc().addToTrophyProgress(trophies, crashes, 1));
    EXPECT_TRUE(gc().isTrophyUnlocked(trophies, crashes));
    EXPECT_FALSE(gc().addToTrophyProgress(trophies, crashes, 1));
    EXPECT_EQ(store().getInt("trophy.Crashes.progress", 0), 51);

    const int rings = index(TrophyReferenceId::WesternRings1);
    EXPECT_FALSE(gc().addToTrophyProgress(trophies, rings, 10));
    gc().resetTrophyProgress(trophies, rings);
    EXPECT_EQ(gc().getTrophyProgress(trophies, rings), 0);

    // Changes the fixture's own catalogue. With a target of 0 the first step already unlocks, and
    // the call logs an error as well.
    trophies.trophyData[static_cast<std::size_t>(index(TrophyReferenceId::Loops))].progressToUnlockAt = 0;
    EXPECT_TRUE(gc().addToTrophyProgress(trophies, index(TrophyReferenceId::Loops), 1));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Adding progress to a trophy which unlocks at 0 progress."));
}

TEST_F(TrophyTest, GameCenterSyncSendsUnlockedTrophiesOnceInIndexOrder) {
    useGameCenter();
    store().setInt("trophy.SnowMan.unlocked", 1);
    store().setInt("trophy.Crashes.unlocked", 1);
    gc().syncTrophiesToGameCenterIfNeeded(trophies);
    // Index order, not the order of storing: Crashes is 3 and SnowMan is 45.
    EXPECT_EQ(gameCenterReports, std::vector<std::string>{"all:Crashes,SnowMan"});
    EXPECT_EQ(store().getInt("hassynchedgamecenter", 0), 1);
    gc().syncTrophiesToGameCenterIfNeeded(trophies);
    EXPECT_EQ(gameCenterReports.size(), 1u);

    gc().clearAllSavedData();
    gameCenterReports.clear();
    // With no trophy unlocked there is nothing to report, yet the sync still counts as done and
    // the mark is 1.
    gc().syncTrophiesToGameCenterIfNeeded(trophies);
    EXPECT_TRUE(gameCenterReports.empty());
    EXPECT_EQ(store().getInt("hassynchedgamecenter", 0), 1);
}

TEST_F(TrophyTest, PlayTimeAndSpeedThresholds) {
    EXPECT_EQ(trophies.getPlayTimeInSecondsForTrophy(TrophyReferenceId::PlayTime2), 7200);
    // An id that is no play-time trophy gives 0 and an error, not the time of some other trophy.
    EXPECT_EQ(trophies.getPlayTimeInSecondsForTrophy(TrophyReferenceId::Loops), 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Invalid playtime trophy ref: Loops"));
    // The threshold comes squared, 52900 for 230, so it can be compared with a squared speed
    // without taking a root.
    EXPECT_FLOAT_EQ(trophies.getVoliskSpeedSquaredForTrophy(1), 230.0f * 230.0f);
    EXPECT_EQ(trophies.getTrophyGameCenterIdentifier(index(TrophyReferenceId::MasterGoldInAllLevels)),
              "MasterGoldInAllLevels");
    EXPECT_TRUE(gc().shouldCheckForGoldInAllTrophyBug());
    gc().didCheckForGoldInAllTrophyBug();
    EXPECT_FALSE(gc().shouldCheckForGoldInAllTrophyBug());
}

}  // namespace game_test
