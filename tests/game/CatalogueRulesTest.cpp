/*
 * Starts from a catalogue that passes validation, breaks one thing in it and checks that the
 * second validation refuses it. Discs, trophies and upgrades each have a table of cases, with a
 * function that does the damage and the message expected for it. The loops share one pattern:
 * validate the untouched data, break it, start a log capture, validate again, then look at the
 * result, the message and the emptied catalogue.
 */
#include "SmallCatalogues.h"

#include "engine/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace game_test {

using game::TrophyReferenceId;
using game::UpgradeReferenceId;
using game::VoliskReferenceId;

// A catalogue that breaks a rule the game relies on is refused whole, with a message naming the
// entry, so that nothing is sold, won or saved from it.
TEST(CatalogueRulesTest, BrokenDiscCataloguesAreRefusedNamingTheEntry) {
    struct Case {
        const char* what;
        std::function<void(game::VoliskData&)> breakIt;
        const char* message;
    };
    // The messages use the disc's name, which stays as it was when the id is changed: index 7 is
    // still "Disc Volisk008" after taking the id of index 2. BonusLevel1 sits at index 94, so
    // erasing index 98 removes BonusLevel5.
    const Case cases[] = {
        {"duplicate id", [](game::VoliskData& d) { d.volisks[7].id = VoliskReferenceId::Volisk003; },
         "Volisk at index 2(Disc Volisk003) has the same reference ID as volisk at index 7(Disc Volisk008)"},
        {"no id", [](game::VoliskData& d) { d.volisks[4].id = VoliskReferenceId::None; },
         "Volisk at index 4(Disc Volisk005) has no reference ID set"},
        {"missing bonus disc", [](game::VoliskData& d) { d.volisks.erase(d.volisks.begin() + 98); },
         "The bonus volisk BonusLevel5 is missing"},
        {"bonus disc for sale", [](game::VoliskData& d) { d.volisks[94].priceCategory = 1; },
         "Volisk at index 94(Disc BonusLevel1) is a bonus volisk but has a price that can be paid"},
        {"no price", [](game::VoliskData& d) { d.volisks[0].priceCategory = 5; },
         "Volisk at index 0(Disc Volisk001) has price category 5"},
    };
    for (const Case& c : cases) {
        SoundVoliskData data;
        // The untouched catalogue must pass first, otherwise the refusal below could come from the
        // sample data and not from the break.
        ASSERT_TRUE(data.validateOrRefuse());
        c.breakIt(data);
        // The capture starts after the first validation, so the message found in it belongs to the
        // broken catalogue.
        engine::LogCapture log;
        EXPECT_FALSE(data.validateOrRefuse()) << c.what;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.message)) << c.what;
        // Refusing also empties the catalogue, so a caller that ignores the result finds no disc
        // to offer.
        EXPECT_EQ(data.getCount(), 0) << c.what;
    }
}

TEST(CatalogueRulesTest, BrokenTrophyCataloguesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(game::TrophyData&)> breakIt;
        const char* message;
    };
    // Trophies have to stand in a fixed order, one entry for each id. Swapping 14 and 15 puts two
    // entries out of place, and the expected message names the lower index with the id found there
    // and the id that belongs there. The play-time trophies are a list of their own, where index 2
    // holds PlayTime3 until it is overwritten.
    const Case cases[] = {
        {"unsorted", [](game::TrophyData& d) { std::swap(d.trophyData[14], d.trophyData[15]); },
         "Trophy data at index 14 has trophyId FerrisWheel but should be CowCrash. Please correct it "
         "and/or sort the trophydata"},
        {"too few", [](game::TrophyData& d) { d.trophyData.pop_back(); },
         "Incorrect number of entries in trophydata array."},
        {"play-time trophy missing", [](game::TrophyData& d) { d.playTimeTrophies[2] = TrophyReferenceId::Loops; },
         "The play-time trophy PlayTime3 is missing"},
        {"speeds", [](game::TrophyData& d) { d.voliskSpeedForTrophies.pop_back(); },
         "voliskSpeedForTrophies needs 3 speeds"},
    };
    for (const Case& c : cases) {
        // A fresh catalogue for each case keeps one break from leaking into the next.
        FullTrophyData data;
        ASSERT_TRUE(data.validateOrRefuse());
        c.breakIt(data);
        engine::LogCapture log;
        EXPECT_FALSE(data.validateOrRefuse()) << c.what;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.message)) << c.what;
        EXPECT_EQ(data.getTrophyCount(), 0) << c.what;
    }
}

TEST(CatalogueRulesTest, BrokenUpgradeCataloguesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(game::UpgradeData&)> breakIt;
        const char* message;
    };
    // The sample has StarMagnet first and BuyAll last, at index 5, so erasing either end takes
    // away a required upgrade. Index 4 is an ordinary entry that is turned into a duplicate twice,
    // once by its id and once by its wallpaper. A single cost means a single level, and BuyAll
    // needs two.
    const Case cases[] = {
        {"magnet missing", [](game::UpgradeData& d) { d.upgradeData.erase(d.upgradeData.begin()); },
         "The StarMagnet upgrade is missing"},
        {"buy all missing", [](game::UpgradeData& d) { d.upgradeData.pop_back(); },
         "The BuyAll upgrade is missing"},
        {"second boost", [](game::UpgradeData& d) { d.upgradeData[4].refId = UpgradeReferenceId::XPBoost; },
         "Upgrade at index 4(Peaks) is a second XPBoost upgrade"},
        {"short table", [](game::UpgradeData& d) { d.randomSpawnChance.pop_back(); },
         "randomSpawnChance in UpgradeData doesnt have the right number of entries"},
        {"same wallpaper", [](game::UpgradeData& d) { d.upgradeData[4].wallPaperFilename = "wallpaper_park"; },
         "Upgrade at index 3(Park) has the same wallpaper file name as upgrade at index 4(Peaks)"},
        {"buy all one level", [](game::UpgradeData& d) { d.upgradeData[5].levelCosts = {0}; },
         "Upgrade at index 5(Everything) needs at least two levels"},
    };
    for (const Case& c : cases) {
        SmallUpgradeData data;
        ASSERT_TRUE(data.validateOrRefuse());
        c.breakIt(data);
        engine::LogCapture log;
        EXPECT_FALSE(data.validateOrRefuse()) << c.what;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.message)) << c.what;
        // The refused upgrades are dropped as a whole, including the entries that had nothing
        // wrong.
        EXPECT_EQ(data.getUpgradeCount(), 0) << c.what;
    }
}

}  // namespace game_test
