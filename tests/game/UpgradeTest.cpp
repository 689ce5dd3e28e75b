/*
 * Buys upgrades from a small catalogue through the game controller and checks the balance, the
 * stored levels, the events and the log after each step. The disc catalogue goes into every
 * purchase as well, because the buy-all upgrade also opens discs. A refused purchase shows up as
 * an error in the log and must leave money and levels alone.
 */
#include "GameFixture.h"
#include "SmallCatalogues.h"

namespace game_test {

class UpgradeTest : public GameFixture {
protected:
    // The cases address entries by index: 0 is the star magnet, 2 the XP boost, 3 and 4 are
    // wallpapers and 5 is the buy-all upgrade.
    SmallUpgradeData upgrades;
    SmallVoliskData discs;
};

TEST_F(UpgradeTest, EachPurchaseRaisesOneLevelUntilTheLast) {
    // The first two levels cost 30 together, which leaves 29. The third costs 30 as well, so the
    // next attempt is one coin short; after 100 more it succeeds and leaves 99.
    gc().addToPlayerAccountBalance(59);
    gc().buyUpgrade(upgrades, 0, discs);
    gc().buyUpgrade(upgrades, 0, discs);
    EXPECT_EQ(gc().getUpgradeCurrentLevel(upgrades, 0), 2);
    EXPECT_EQ(gc().getPlayerAccountBalance(), 29);
    gc().buyUpgrade(upgrades, 0, discs);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Trying to buy upgrade, but not enough cash"));
    EXPECT_EQ(gc().getUpgradeCurrentLevel(upgrades, 0), 2);
    EXPECT_EQ(gc().getPlayerAccountBalance(), 29);

    gc().addToPlayerAccountBalance(100);
    gc().buyUpgrade(upgrades, 0, discs);
    EXPECT_EQ(store().getInt("upgrade.StarMagnet.currentlevel", 0), 3);
    gc().buyUpgrade(upgrades, 0, discs);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Upgrade already maxed out"));
    EXPECT_EQ(gc().getPlayerAccountBalance(), 99);
    // Five attempts were made, but the two refused ones send no event.
    EXPECT_EQ(eventsNamed("Purchase Upgrade").size(), 3u);
    EXPECT_EQ(eventsNamed("Purchase Upgrade")[0].parameters, (fa::EventParameters{{"Id", "Magnet"}}));
    EXPECT_FLOAT_EQ(upgrades.getStarMagnetSize(gc().getUpgradeCurrentLevel(upgrades, 0)), 3.0f);
}

TEST_F(UpgradeTest, WallpapersAreStoredApart) {
    gc().addToPlayerAccountBalance(50);
    gc().buyUpgrade(upgrades, 4, discs);
    // Both wallpapers share the id WallPaper, so the file name is part of the key. Without it,
    // buying entry 4 would raise entry 3 too.
    EXPECT_EQ(store().getInt("upgrade.WallPaper.wallpaper_peaks.currentlevel", 0), 1);
    EXPECT_EQ(gc().getUpgradeCurrentLevel(upgrades, 3), 0);
    EXPECT_EQ(gc().getUpgradeCurrentLevel(upgrades, 4), 1);
    using Screen = game::UpgradeData::WallpaperScreen;
    EXPECT_EQ(upgrades.getWallpaperFilename(4, Screen::HighResPhone), "wallpaper_peaksiphone4.png");
    EXPECT_EQ(upgrades.getWallpaperFilename(4, Screen::Other), "wallpaper_peaksipad.png");
    EXPECT_EQ(upgrades.getWallpaperFilename(3, Screen::ReferencePhone), "wallpaper_park.png");
}

TEST_F(UpgradeTest, StoredLevelOutsideTheTableIsClamped) {
    // Stored levels are not taken on trust: 12 is cut to the top level 4 and -2 is raised to 0,
    // with a warning that names the key. A texture look-up with level 9 is limited in the same
    // way.
    store().setInt("upgrade.XPBoost.currentlevel", 12);
    EXPECT_EQ(gc().getUpgradeCurrentLevel(upgrades, 2), 4);
    store().setInt("upgrade.XPBoost.currentlevel", -2);
    EXPECT_EQ(gc().getUpgradeCurrentLevel(upgrades, 2), 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "\"upgrade.XPBoost.currentlevel\""));
    EXPECT_EQ(upgrades.getUpgradeTexture(2, 9).path(), "Boost4");
}

TEST_F(UpgradeTest, BuyAllUnlocksWorldsDiscsAndUpgradeLevels) {
    // 40 coins go on disc 1, which leaves exactly the 1000 that buy-all costs.
    gc().addToPlayerAccountBalance(1040);
    gc().buyVolisk(discs, 1);
    ASSERT_EQ(gc().getPlayerAccountBalance(), 1000);
    gc().resetNewVolisksForLevelSelect();
    // This count is not reset, so the effect of buy-all is measured as a difference.
    const int trophyRoomBefore = gc().getNewVoliskCountForTrophyRoom(discs);

    gc().buyUpgrade(upgrades, 5, discs);
    EXPECT_EQ(gc().getPlayerAccountBalance(), 0);
    EXPECT_TRUE(gc().hasBoughtBuyAll());
    EXPECT_EQ(store().getInt("hasBoughtBuyAll", 0), 1);
    EXPECT_EQ(gc().getNewVolisksForLevelSelect(discs), 1);  // only D was still for sale
    EXPECT_EQ(gc().getNewVoliskCountForTrophyRoom(discs), trophyRoomBefore + 1);

    for (int world = 0; world < gc().getWorldCount(); ++world) EXPECT_TRUE(gc().isWorldUnlocked(world));
    // Disc 2 is missing because it has to be won; buy-all opens what is for sale and nothing more.
    EXPECT_EQ(gc().getUnlockedVoliskIndexes(discs), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_TRUE(gc().getPurchasableVoliskIndexes(discs).empty());
    EXPECT_EQ(gc().getUpgradeCurrentLevel(upgrades, 0), 3);
    EXPECT_EQ(gc().getUpgradeCurrentLevel(upgrades, 5), 1);
    // Buy-all opens the worlds, but the second level of a world must still be earned.
    EXPECT_FALSE(gc().isLevelUnlocked(0, 1));

    // Nothing more can be bought, and nothing is charged for trying.
    gc().addToPlayerAccountBalance(500);
    // Emptied so that the four errors counted below come from the four attempts that follow.
    log.clear();
    gc().buyVolisk(discs, 3);
    gc().buyUpgrade(upgrades, 1, discs);
    gc().buyUpgrade(upgrades, 5, discs);
    gc().buyWorld(8);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 4);
    EXPECT_EQ(gc().getPlayerAccountBalance(), 500);
    // Disc 3 is open through the buy-all flag; no purchase of its own is stored.
    EXPECT_FALSE(store().hasKey("volisk.Volisk095.ispurchased"));

    restart();
    EXPECT_TRUE(gc().hasBoughtBuyAll());
    EXPECT_FALSE(gc().isVoliskUnlocked(discs, 2));
}

}  // namespace game_test
