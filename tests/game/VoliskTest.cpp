/*
 * Checks how discs are unlocked, bought, counted as new and remembered, using a small catalogue in
 * which free, priced and win-only discs sit side by side. The controller works with catalogue
 * indexes, while the store uses names and id values that do not depend on the position. The cases
 * therefore check both sides: what the controller answers and what was written.
 */
#include "GameFixture.h"
#include "SmallCatalogues.h"

namespace game_test {

using game::VoliskReferenceId;

class VoliskTest : public GameFixture {
protected:
    // Discs 0 and 4 are free, 1 costs 40, 2 has to be won and 3 is for sale.
    SmallVoliskData discs;
};

TEST_F(VoliskTest, FreshInstallationUnlocksOnlyFreeDiscs) {
    EXPECT_EQ(gc().getUnlockedVoliskIndexes(discs), (std::vector<int>{0, 4}));
    // Disc 2 appears in neither list: it is locked, but cannot be bought.
    EXPECT_EQ(gc().getPurchasableVoliskIndexes(discs), (std::vector<int>{1, 3}));
    EXPECT_EQ(gc().getPurchasableVoliskCount(discs), 2);
    // -1 can never be an index, so callers can tell "no such disc" from disc 0.
    EXPECT_EQ(discs.getVoliskIndexForRefId(VoliskReferenceId::None), -1);
    EXPECT_EQ(discs.getVoliskIndexForRefId(VoliskReferenceId::Volisk095), 3);
    EXPECT_EQ(discs.getVoliskSaveKey(2), "BonusLevel1");
}

TEST_F(VoliskTest, BuyingADiscChecksCoinsAndThatItIsForSale) {
    // One coin short of the price of 40. The 61 added later make 100, and the purchase leaves 60.
    gc().addToPlayerAccountBalance(39);
    gc().buyVolisk(discs, 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Trying to buy volisk, but not enough cash"));
    EXPECT_FALSE(gc().isVoliskUnlocked(discs, 1));
    EXPECT_EQ(gc().getPlayerAccountBalance(), 39);

    gc().addToPlayerAccountBalance(61);
    gc().buyVolisk(discs, 1);
    EXPECT_TRUE(gc().isVoliskUnlocked(discs, 1));
    EXPECT_EQ(gc().getPlayerAccountBalance(), 60);
    EXPECT_EQ(store().getInt("volisk.Volisk002.ispurchased", 0), 1);
    ASSERT_EQ(eventsNamed("Purchase Volisk").size(), 1u);
    EXPECT_EQ(eventsNamed("Purchase Volisk")[0].parameters,
              (fa::EventParameters{{"Id", "Priced B"}, {"Amount", "40"}}));
    EXPECT_EQ(eventsNamed("Spend").size(), 1u);

    log.clear();
    gc().buyVolisk(discs, 1);  // twice
    gc().buyVolisk(discs, 2);  // a disc to be won: its negative price would pay the player
    gc().buyVolisk(discs, 0);  // free
    gc().buyVolisk(discs, 9);  // no such disc
    EXPECT_EQ(log.count(engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Trying to buy volisk, but it was already unlocked"));
    EXPECT_EQ(gc().getPlayerAccountBalance(), 60);
    EXPECT_FALSE(gc().isVoliskUnlocked(discs, 2));
    // A refused purchase must leave no key behind, since a stored purchase would open the disc on
    // the next run.
    EXPECT_FALSE(store().hasKey("volisk.BonusLevel1.ispurchased"));
    EXPECT_EQ(eventsNamed("Spend").size(), 1u);
}

TEST_F(VoliskTest, UnlockingRaisesBothNewCountsOnce) {
    // No count stored yet: the first unlock counts the free discs before it.
    EXPECT_TRUE(gc().unlockVolisk(discs, 2));
    // The two free discs and the new one make 3. The fallback of -1 shows that the number was
    // really stored.
    EXPECT_EQ(store().getInt("volisk.newcount.trophyroom", -1), 3);
    EXPECT_EQ(store().getInt("volisk.newcount.voliskselect", -1), 3);
    EXPECT_FALSE(gc().unlockVolisk(discs, 2));
    EXPECT_EQ(gc().getNewVoliskCountForTrophyRoom(discs), 3);
    // Resets one of the two counts. The next unlock therefore gives 1 for the trophy room but 4
    // for the level select.
    gc().resetNewVoliskCountForTrophyRoom();
    EXPECT_TRUE(gc().unlockVolisk(discs, 3));
    EXPECT_EQ(gc().getNewVoliskCountForTrophyRoom(discs), 1);
    EXPECT_EQ(gc().getNewVolisksForLevelSelect(discs), 4);
    // -1 is also the answer of a failed id look-up, so passing that on must end in a logged
    // refusal.
    EXPECT_FALSE(gc().unlockVolisk(discs, -1));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no volisk at index -1"));
}

TEST_F(VoliskTest, TrophyRoomShowsUnlockedThenToBeWon) {
    game::VoliskData room;
    // A disc's price category is an index into these tables: category 0 is free, 1 costs 40, and
    // the negative price of 2 marks a disc to be won.
    room.voliskPrices = {0, 40, -1};
    room.voliskRequiredLevels = {0, 0, 0};
    const auto disc = [](const char* name, VoliskReferenceId id, int category) {
        game::VoliskDataEntry e;
        e.name = name;
        e.id = id;
        e.priceCategory = category;
        return e;
    };
    room.volisks = {disc("A", VoliskReferenceId::Volisk001, 0), disc("B", VoliskReferenceId::Volisk002, 1),
                    disc("C", VoliskReferenceId::BonusLevel2, 2), disc("D", VoliskReferenceId::Volisk003, 1)};
    gc().addToPlayerAccountBalance(40);
    gc().buyVolisk(room, 3);
    const game::VolisksForTrophyRoomData data = gc().getVolisksForTrophyRoom(room);
    // A and the bought D come first, then C, which can be won. B is left out, as it is locked and
    // for sale. The second list runs parallel to this one.
    EXPECT_EQ(data.voliskIndexes, (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(data.voliskIsUnlocked, (std::vector<bool>{true, true, false}));
}

TEST_F(VoliskTest, LastUsedDiscSurvivesARunAndFallsBackToTheFirst) {
    gc().setCurrentVolisk(discs, 3);
    // What is stored is the id value, so reading it back needs the catalogue to find the index.
    EXPECT_EQ(store().getInt("lastusedvolisk", 0), static_cast<int>(VoliskReferenceId::Volisk095));
    restart();
    gc().loadLastUsedVolisk(discs);
    EXPECT_EQ(gc().getCurrentVolisk(), 3);

    // None of these values leads to a disc of this small catalogue, so each falls back to index 0.
    for (int stored : {77, 9999, -3}) {
        store().setInt("lastusedvolisk", stored);
        gc().loadLastUsedVolisk(discs);
        EXPECT_EQ(gc().getCurrentVolisk(), 0) << stored;
    }
    gc().setCurrentVolisk(discs, 42);
    EXPECT_EQ(gc().getCurrentVolisk(), 0);
    // An index out of range selects disc 0 but is not saved; -3 is still there from the last pass
    // of the loop.
    EXPECT_EQ(store().getInt("lastusedvolisk", 0), -3);

    // Moves away from disc 0 first, so that the reset by clearAllSavedData can be seen.
    gc().setCurrentVolisk(discs, 3);
    gc().clearAllSavedData();
    EXPECT_EQ(gc().getCurrentVolisk(), 0);
}

}  // namespace game_test
