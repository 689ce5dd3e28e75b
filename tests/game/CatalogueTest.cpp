/*
 * Checks the level catalogue that the game controller reads from the shipped data: its size, save
 * keys, medal limits, themes and unlock rules, and its answers for indices that do not exist.
 * Worlds and levels are addressed by indices from 0, while the names shown to the player count
 * from 1. Some queries take a world and level, others use the current level, so
 * setCurrentWorldAndLevel() has to come before those. The expected values are tied to the shipped
 * data and must change along with it.
 */
#include "GameFixture.h"

#include <climits>
#include <set>
#include <utility>

namespace game_test {

using game::Medal;
using game::WorldTheme;

class CatalogueTest : public GameFixture {};

TEST_F(CatalogueTest, FourteenWorldsOfTenLevelsWithDistinctSaveKeys) {
    ASSERT_EQ(gc().getWorldCount(), 14);
    EXPECT_EQ(gc().getTotalLevelCount(), 140);
    // A level is identified by its scene and its root object together, since several levels share
    // one scene. If two levels had the same pair, the set would hold fewer than 140 entries and
    // their saved medals would share a key.
    std::set<std::pair<std::string, std::string>> places;
    for (int w = 0; w < gc().getWorldCount(); ++w) {
        EXPECT_EQ(gc().getLevelCount(w), 10) << w;
        for (int l = 0; l < gc().getLevelCount(w); ++l) {
            places.insert({gc().getSceneNameForLevel(w, l), gc().getLevelData(w, l).sceneLevelRootObjectName});
        }
    }
    EXPECT_EQ(places.size(), 140u);
    EXPECT_EQ(gc().getLevelDataPrefix(0, 0) + ".medal", "lvl.leisure00.Level1.medal");
    // World 12 borrows scenes from other worlds: its first level lies in leisure00 like world 0's,
    // and just the root object LevelM keeps the two keys apart.
    EXPECT_EQ(gc().getLevelDataPrefix(12, 0) + ".medal", "lvl.leisure00.LevelM.medal");
    EXPECT_EQ(gc().getLevelDataPrefix(13, 9) + ".medal", "lvl.pirate02.LevelB2.medal");
    EXPECT_EQ(gc().getLevelDataPrefix(10, 9), "lvl.Snow01_night.Level10");
}

TEST_F(CatalogueTest, MedalFromStarsIsInclusiveAndOrdered) {
    struct Case {
        int world, level, stars;
        Medal medal;
    };
    // Reaching a limit exactly is enough. In world 9, level 8, 47 stars still give silver and 48
    // give gold. The first level turns silver at 2 and gold at 3, and no stars at all still earn
    // bronze there, while level 4 of world 13 gives gold for none.
    const Case cases[] = {
        {0, 0, 0, Medal::Bronze}, {0, 0, 1, Medal::Bronze}, {0, 0, 2, Medal::Silver},
        {0, 0, 3, Medal::Gold},   {9, 8, 30, Medal::Silver}, {9, 8, 47, Medal::Silver},
        {9, 8, 48, Medal::Gold},  {13, 4, 0, Medal::Gold},   {12, 9, 65, Medal::Silver},
    };
    for (const Case& c : cases) {
        gc().setCurrentWorldAndLevel(c.world, c.level);
        EXPECT_EQ(gc().getMedalForCurrentLevel(c.stars), c.medal)
            << "world " << c.world << " level " << c.level << " stars " << c.stars;
    }
    gc().setCurrentWorldAndLevel(9, 8);
    EXPECT_EQ(gc().getStarsRequiredForMedal(Medal::Gold), 48);
    EXPECT_EQ(gc().getStarsRequiredForMedal(Medal::None), 0);
}

TEST_F(CatalogueTest, ThemesScenesAndBonusUnlockLevels) {
    // The theme is looked up by level as well as by world, because world 12 mixes levels of
    // different themes.
    EXPECT_EQ(gc().getWorldTheme(12, 2), WorldTheme::MasterWestern);
    EXPECT_EQ(gc().getWorldTheme(3, 0), WorldTheme::Western);
    EXPECT_EQ(gc().getWorldTheme(13, 2), WorldTheme::BonusPirate);
    EXPECT_EQ(gc().getSceneNameForLevel(13, 9), "pirate02");
    EXPECT_EQ(gc().getSceneNameForLevel(12, 3), "Snow01_night");
    EXPECT_EQ(gc().getSceneNameForLevel(11, 0), "Snow02");
    gc().setCurrentWorldAndLevel(13, 9);
    EXPECT_EQ(gc().getCurrentLevelRootObjectName(), "LevelB2");
    // Level index 9 of the bonus world unlocks the tenth bonus disc.
    EXPECT_EQ(gc().getUnlockedVoliskRefIdForCurrentLevel(), game::VoliskReferenceId::BonusLevel10);
    EXPECT_TRUE(gc().isCurrentWorldABonusWorld());
    for (int playerLevel = 1; playerLevel <= 55; ++playerLevel) {
        // The ten bonus levels open at player levels 5, 10 and so on up to 50. Level 55 is a
        // multiple of five too, but there is no eleventh bonus level, so the answer is -1.
        EXPECT_EQ(gc().getBonusWorldWithLevelWithUnlockLevel(playerLevel),
                  playerLevel % 5 == 0 && playerLevel <= 50 ? 13 : -1)
            << playerLevel;
    }
    for (int level = 0; level < 10; ++level) {
        gc().setCurrentWorldAndLevel(4, level);
        EXPECT_EQ(gc().isCurrentLevelLastInWorld(), level == 9);
    }
    EXPECT_EQ(gc().getWorldUnlockCost(8), 2500);
    EXPECT_EQ(gc().getWorldUnlockLevel(8), 25);
    EXPECT_EQ(gc().getWorldName(10), "Icicle Lake");
}

// An index outside the catalogue is logged and answered by the stand-ins, and the current level
// cannot be set outside it, so that the getCurrent...() queries always have a level.
TEST_F(CatalogueTest, LookUpsOutsideTheCatalogueAreLoggedAndAnsweredByStandIns) {
    // A valid level far from the start is chosen first, so that a fallback to world 0, level 0
    // would be noticed below.
    gc().setCurrentWorldAndLevel(9, 8);
    // The pairs lie just outside each end, -1 and 14 for worlds and -1 and 10 for levels, and at
    // the extremes of int, where careless index arithmetic would overflow.
    const std::pair<int, int> outside[] = {{-1, 0}, {14, 0}, {0, -1}, {0, 10}, {13, 10}, {INT_MIN, INT_MAX}};
    for (const auto& [world, level] : outside) {
        const std::string where = "level " + std::to_string(level) + " in world " + std::to_string(world);
        // Clearing here makes each message come from this pair and not from an earlier one.
        log.clear();
        // Addresses are compared, so the answer must be the one shared placeholder and not merely
        // an equal empty level.
        EXPECT_EQ(&gc().getLevelData(world, level), &game::LevelStaticData::placeholder()) << where;
        EXPECT_EQ(gc().getLevelName(world, level), "") << where;
        EXPECT_EQ(gc().getSceneNameForLevel(world, level), "") << where;
        EXPECT_EQ(gc().getLevelDataPrefix(world, level), "") << where;
        EXPECT_EQ(gc().getWorldTheme(world, level), WorldTheme::Undefined) << where;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "There is no " + where + "; an empty level stands in"));

        gc().setCurrentWorldAndLevel(world, level);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "There is no " + where +
                                                              "; the current level stays level 8 of world 9"));
        EXPECT_EQ(gc().getCurrentWorld(), 9) << where;
        EXPECT_EQ(gc().getCurrentLevel(), 8) << where;
        // The name counts from 1, so level index 8 is "Level 9". Together with the 48 stars it
        // shows that the level's data has stayed, not just its indices.
        EXPECT_EQ(gc().getCurrentLevelName(), "Level 9") << where;
        EXPECT_EQ(gc().getStarsRequiredForMedal(Medal::Gold), 48) << where;
    }
    for (int world : {-1, 14}) {
        log.clear();
        EXPECT_EQ(&gc().getWorldData(world), &game::WorldStaticData::placeholder()) << world;
        EXPECT_EQ(gc().getLevelCount(world), 0) << world;
        EXPECT_EQ(gc().getWorldName(world), "") << world;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "There is no world " + std::to_string(world) +
                                                              " (the catalogue has 14); an empty world stands in"));
    }
    log.clear();
    // Here the world itself is asked, without the controller in between. It reports the bad level
    // under its own name.
    EXPECT_EQ(&gc().getWorldData(3).getLevelData(10), &game::LevelStaticData::placeholder());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "The world \"Pie Creek\" has no level 10"));
}

}  // namespace game_test
