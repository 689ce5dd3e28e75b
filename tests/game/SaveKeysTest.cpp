/*
 * Pins the names and numbers that a saved game depends on, so that a change to an id list or to
 * the world catalogue fails here. One half compares the disc, trophy and upgrade ids with
 * written-out tables, in both directions between number and name. The other half goes through the
 * game controller and the settings store: it writes a purchase key and expects the world to open,
 * or sets a medal and expects it under the exact key.
 */
#include "GameFixture.h"

#include "game/trophy/TrophyReferenceId.h"
#include "game/upgrade/UpgradeReferenceId.h"
#include "game/volisk/VoliskReferenceId.h"

#include <optional>
#include <span>

namespace game_test {

namespace {

// One expected row: the number an id must have and the name it must be saved under.
struct Pin {
    int value;
    const char* name;
};

// Checks one id type against its table. Each row is tried both ways, number to name and name to
// number, so a name that can be written but not read back fails too. The count must be the enum's
// own, not the table's length, or a newly added id would go unnoticed.
template <class E>
void expectPinned(std::span<const Pin> pins, std::string_view (*nameOf)(E),
                  std::optional<E> (*fromName)(std::string_view), int count) {
    EXPECT_EQ(static_cast<int>(pins.size()), count) << "a new id needs its line in the table";
    for (const Pin& pin : pins) {
        EXPECT_EQ(nameOf(static_cast<E>(pin.value)), pin.name) << pin.value;
        EXPECT_EQ(fromName(pin.name), std::optional<E>(static_cast<E>(pin.value))) << pin.name;
    }
    // The number just past the last id must have no name. With 6 upgrades, 0 to 5 are named and 6
    // gives an empty string, which shows that the count really is the end of the list.
    EXPECT_EQ(nameOf(static_cast<E>(count)), "");
}

}  // namespace

// The names are save keys ("volisk.<name>.ispurchased", "trophy.<name>.unlocked" and
// ".progress", "upgrade.<name>.currentlevel") and the numbers are saved too (the last used disc)
// or index the catalogues. Renaming, reordering or inserting an id re-keys a player's progress,
// so it has to change this table as well.
TEST(SaveKeysTest, EveryDiscTrophyAndUpgradeIdKeepsItsNumberAndName) {
    // Number and name agree only up to Volisk094. The ten bonus discs take 95 to 104, and the
    // later discs follow them, so Volisk095 is 105 and Volisk104 is 114. That makes 115 rows with
    // None. New ids belong at the end, since sorting them by name would shift the saved numbers.
    const Pin discs[] = {
        {0, "None"}, {1, "Volisk001"}, {2, "Volisk002"}, {3, "Volisk003"}, {4, "Volisk004"}, {5, "Volisk005"},
        {6, "Volisk006"}, {7, "Volisk007"}, {8, "Volisk008"}, {9, "Volisk009"}, {10, "Volisk010"}, {11, "Volisk011"},
        {12, "Volisk012"}, {13, "Volisk013"}, {14, "Volisk014"}, {15, "Volisk015"}, {16, "Volisk016"}, {17, "Volisk017"},
        {18, "Volisk018"}, {19, "Volisk019"}, {20, "Volisk020"}, {21, "Volisk021"}, {22, "Volisk022"}, {23, "Volisk023"},
        {24, "Volisk024"}, {25, "Volisk025"}, {26, "Volisk026"}, {27, "Volisk027"}, {28, "Volisk028"}, {29, "Volisk029"},
        {30, "Volisk030"}, {31, "Volisk031"}, {32, "Volisk032"}, {33, "Volisk033"}, {34, "Volisk034"}, {35, "Volisk035"},
        {36, "Volisk036"}, {37, "Volisk037"}, {38, "Volisk038"}, {39, "Volisk039"}, {40, "Volisk040"}, {41, "Volisk041"},
        {42, "Volisk042"}, {43, "Volisk043"}, {44, "Volisk044"}, {45, "Volisk045"}, {46, "Volisk046"}, {47, "Volisk047"},
        {48, "Volisk048"}, {49, "Volisk049"}, {50, "Volisk050"}, {51, "Volisk051"}, {52, "Volisk052"}, {53, "Volisk053"},
        {54, "Volisk054"}, {55, "Volisk055"}, {56, "Volisk056"}, {57, "Volisk057"}, {58, "Volisk058"}, {59, "Volisk059"},
        {60, "Volisk060"}, {61, "Volisk061"}, {62, "Volisk062"}, {63, "Volisk063"}, {64, "Volisk064"}, {65, "Volisk065"},
        {66, "Volisk066"}, {67, "Volisk067"}, {68, "Volisk068"}, {69, "Volisk069"}, {70, "Volisk070"}, {71, "Volisk071"},
        {72, "Volisk072"}, {73, "Volisk073"}, {74, "Volisk074"}, {75, "Volisk075"}, {76, "Volisk076"}, {77, "Volisk077"},
        {78, "Volisk078"}, {79, "Volisk079"}, {80, "Volisk080"}, {81, "Volisk081"}, {82, "Volisk082"}, {83, "Volisk083"},
        {84, "Volisk084"}, {85, "Volisk085"}, {86, "Volisk086"}, {87, "Volisk087"}, {88, "Volisk088"}, {89, "Volisk089"},
        {90, "Volisk090"}, {91, "Volisk091"}, {92, "Volisk092"}, {93, "Volisk093"}, {94, "Volisk094"}, {95, "BonusLevel1"},
        {96, "BonusLevel2"}, {97, "BonusLevel3"}, {98, "BonusLevel4"}, {99, "BonusLevel5"}, {100, "BonusLevel6"}, {101, "BonusLevel7"},
        {102, "BonusLevel8"}, {103, "BonusLevel9"}, {104, "BonusLevel10"}, {105, "Volisk095"}, {106, "Volisk096"}, {107, "Volisk097"},
        {108, "Volisk098"}, {109, "Volisk099"}, {110, "Volisk100"}, {111, "Volisk101"}, {112, "Volisk102"}, {113, "Volisk103"},
        {114, "Volisk104"},
    };
    expectPinned<game::VoliskReferenceId>(discs, game::voliskReferenceIdName, game::voliskReferenceIdFromName,
                                          game::VOLISK_REFERENCE_ID_COUNT);

    // Trophies have no None entry: 0 is already a real trophy, and the 53 rows run up to 52.
    const Pin trophies[] = {
        {0, "SpeedFast"}, {1, "SpeedFaster"}, {2, "SpeedFastest"}, {3, "Crashes"},
        {4, "PlayTime1"}, {5, "PlayTime2"}, {6, "PlayTime3"}, {7, "Loops"},
        {8, "PowerCurves"}, {9, "GoldInAllLevels"}, {10, "CompleteBonusLevels"}, {11, "CompleteLeisure1"},
        {12, "CompleteLeisure2"}, {13, "CompleteLeisure3"}, {14, "CowCrash"}, {15, "FerrisWheel"},
        {16, "LeisureStars1"}, {17, "LeisureStars2"}, {18, "LeisureRings1"}, {19, "LeisureRings2"},
        {20, "LeisureGoldInAllLevels"}, {21, "CompleteWestern1"}, {22, "CompleteWestern2"}, {23, "CompleteWestern3"},
        {24, "WesternTown"}, {25, "IndianCamp"}, {26, "WesternStars1"}, {27, "WesternStars2"},
        {28, "WesternRings1"}, {29, "WesternRings2"}, {30, "WesternGoldInAllLevels"}, {31, "CompletePirate1"},
        {32, "CompletePirate2"}, {33, "CompletePirate3"}, {34, "PirateCave"}, {35, "SharkCrash"},
        {36, "PirateStars1"}, {37, "PirateStars2"}, {38, "PirateRings1"}, {39, "PirateRings2"},
        {40, "PirateGoldInAllLevels"}, {41, "CompleteSnow1"}, {42, "CompleteSnow2"}, {43, "CompleteSnow3"},
        {44, "IceFishing"}, {45, "SnowMan"}, {46, "SnowStars1"}, {47, "SnowStars2"},
        {48, "SnowRings1"}, {49, "SnowRings2"}, {50, "SnowGoldInAllLevels"}, {51, "CompleteMaster"},
        {52, "MasterGoldInAllLevels"},
    };
    expectPinned<game::TrophyReferenceId>(trophies, game::trophyReferenceIdName, game::trophyReferenceIdFromName,
                                          game::TROPHY_REFERENCE_ID_COUNT);

    const Pin upgrades[] = {
        {0, "None"}, {1, "StarMagnet"}, {2, "RandomSpawn"}, {3, "XPBoost"}, {4, "WallPaper"}, {5, "BuyAll"},
    };
    expectPinned<game::UpgradeReferenceId>(upgrades, game::upgradeReferenceIdName,
                                           game::upgradeReferenceIdFromName, game::UPGRADE_REFERENCE_ID_COUNT);
}

class LevelSaveKeysTest : public GameFixture {};

// A world's purchase is saved under its base scene and a level's medal under its scene and root
// object, all taken from the world catalogue file.
TEST_F(LevelSaveKeysTest, WorldsAndLevelsKeepTheirKeys) {
    // The position is the world's number, and it does not follow the scene's number: world 1 is
    // leisure02 and world 2 is leisure01. The capital S in two of the snow scenes is part of the
    // key as well.
    const char* const worldScenes[] = {"leisure00", "leisure02", "leisure01", "western00", "western01",
                                       "western02", "pirate00",  "pirate01",  "pirate02",  "snow00",
                                       "Snow01_night", "Snow02", "masterdummy", "bonusdummy"};
    // Stops the test on a mismatch, because the loop below indexes both the table and the
    // catalogue up to 13.
    ASSERT_EQ(gc().getWorldCount(), 14);
    for (int world = 0; world < 14; ++world) {
        EXPECT_EQ(gc().getWorldData(world).getBaseSceneName(), worldScenes[world]) << world;
        // A world without an unlock cost is not expected to start locked, so the purchase check
        // makes sense for priced worlds only.
        if (gc().getWorldData(world).unlockCost == 0) continue;
        EXPECT_FALSE(gc().isWorldUnlocked(world)) << world;
        // Writes the key by hand instead of buying, so the world opens only if the game reads this
        // very name. For world 1 that is "world.leisure02.ispurchased". The check that it was
        // locked just before shows that the key made the difference.
        store().setInt(std::string("world.") + worldScenes[world] + ".ispurchased", 1);
        EXPECT_TRUE(gc().isWorldUnlocked(world)) << world;
    }

    struct Level {
        int world, level;
        const char* key;
    };
    // Levels count from 0, so level 9 of world 2 is Level10. Worlds 12 and 13 borrow the scenes of
    // other worlds, and there the root object keeps the keys apart: leisure00 holds both Level1
    // and LevelM, and pirate02 holds both LevelB and LevelB2.
    const Level levels[] = {
        {0, 0, "lvl.leisure00.Level1.medal"},      {2, 9, "lvl.leisure01.Level10.medal"},
        {10, 9, "lvl.Snow01_night.Level10.medal"}, {11, 4, "lvl.Snow02.Level5.medal"},
        {12, 0, "lvl.leisure00.LevelM.medal"},     {12, 3, "lvl.Snow01_night.LevelM.medal"},
        {13, 0, "lvl.leisure01.LevelB.medal"},     {13, 5, "lvl.pirate02.LevelB.medal"},
        {13, 9, "lvl.pirate02.LevelB2.medal"},
    };
    for (const Level& l : levels) {
        gc().setBestMedalForLevel(l.world, l.level, game::Medal::Silver);
        // Silver is stored as the number 2. A missing key would read as the default 0, so a medal
        // saved under another name fails here.
        EXPECT_EQ(store().getInt(l.key, 0), 2) << l.key;
    }
}

}  // namespace game_test
