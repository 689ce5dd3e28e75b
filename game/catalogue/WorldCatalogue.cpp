#include "game/catalogue/WorldCatalogue.h"

namespace game {

namespace {

struct Thresholds {
    int silver;
    int gold;
};

// Worlds 0 to 11: ten sequential levels "Level 1" ... "Level 10" in the world's base scene.
WorldStaticData normalWorld(const char* name, const char* scene, int cost, int unlockLevel,
                            TrophyReferenceId trophy, WorldTheme theme,
                            const Thresholds (&thresholds)[10]) {
    WorldStaticData world(name, scene, WorldType::Normal, cost, unlockLevel, trophy, theme);
    for (int n = 1; n <= 10; ++n) {
        const Thresholds& t = thresholds[n - 1];
        world.addLevel(LevelStaticData("Level " + std::to_string(n), "Level" + std::to_string(n), 0,
                                       t.silver, t.gold));
    }
    return world;
}

}  // namespace

std::vector<WorldStaticData> buildWorldCatalogue() {
    std::vector<WorldStaticData> worlds;
    worlds.reserve(14);
    worlds.push_back(normalWorld("Dizovu Zadidev", "leisure00", 0, 0, TrophyReferenceId::CompleteLeisure1,
                                 WorldTheme::Leisure, {{2, 3}, {4, 6}, {7, 9}, {9, 12}, {9, 12}, {7, 9}, {9, 12}, {11, 15}, {12, 16}, {16, 21}}));
    worlds.push_back(normalWorld("Rivavor Avodede", "leisure02", 30, 2, TrophyReferenceId::CompleteLeisure2,
                                 WorldTheme::Leisure, {{8, 11}, {11, 15}, {7, 9}, {14, 18}, {14, 18}, {19, 24}, {16, 21}, {16, 21}, {24, 30}, {27, 33}}));
    worlds.push_back(normalWorld("Sunny Side Resort", "leisure01", 250, 5, TrophyReferenceId::CompleteLeisure3,
                                 WorldTheme::Leisure, {{8, 10}, {10, 15}, {16, 21}, {18, 24}, {18, 24}, {14, 21}, {20, 27}, {13, 17}, {24, 33}, {40, 54}}));
    worlds.push_back(normalWorld("Pie Creek", "western00", 100, 5, TrophyReferenceId::CompleteWestern1,
                                 WorldTheme::Western, {{11, 15}, {13, 17}, {16, 21}, {29, 35}, {19, 24}, {16, 21}, {20, 25}, {14, 18}, {11, 15}, {37, 45}}));
    worlds.push_back(normalWorld("Redridge Hills", "western01", 150, 10, TrophyReferenceId::CompleteWestern2,
                                 WorldTheme::Western, {{16, 21}, {16, 21}, {19, 24}, {16, 21}, {29, 35}, {29, 36}, {29, 35}, {16, 21}, {32, 39}, {32, 39}}));
    worlds.push_back(normalWorld("Klondyke Canyon", "western02", 500, 15, TrophyReferenceId::CompleteWestern3,
                                 WorldTheme::Western, {{16, 21}, {16, 21}, {8, 11}, {19, 24}, {24, 30}, {29, 36}, {27, 33}, {27, 33}, {26, 32}, {56, 66}}));
    worlds.push_back(normalWorld("Stillwater Seas", "pirate00", 100, 10, TrophyReferenceId::CompletePirate1,
                                 WorldTheme::Pirate, {{10, 13}, {11, 15}, {11, 15}, {17, 22}, {23, 29}, {11, 15}, {16, 21}, {29, 36}, {19, 24}, {24, 30}}));
    worlds.push_back(normalWorld("Pearly Cove", "pirate01", 500, 15, TrophyReferenceId::CompletePirate2,
                                 WorldTheme::Pirate, {{9, 12}, {23, 29}, {19, 24}, {24, 30}, {14, 18}, {27, 33}, {29, 36}, {46, 54}, {22, 27}, {29, 36}}));
    worlds.push_back(normalWorld("Shark Bait Bay", "pirate02", 2500, 25, TrophyReferenceId::CompletePirate3,
                                 WorldTheme::Pirate, {{11, 15}, {24, 30}, {27, 33}, {29, 35}, {29, 36}, {32, 39}, {24, 30}, {24, 30}, {24, 30}, {46, 54}}));
    worlds.push_back(normalWorld("Pinetree Forest", "snow00", 100, 10, TrophyReferenceId::CompleteSnow1,
                                 WorldTheme::Snow, {{16, 21}, {24, 30}, {40, 48}, {22, 27}, {36, 43}, {54, 63}, {22, 28}, {39, 47}, {30, 48}, {28, 34}}));
    worlds.push_back(normalWorld("Icicle Lake", "Snow01_night", 500, 15, TrophyReferenceId::CompleteSnow2,
                                 WorldTheme::Snow, {{27, 33}, {35, 42}, {32, 39}, {46, 54}, {35, 42}, {14, 18}, {20, 25}, {27, 33}, {24, 30}, {40, 48}}));
    worlds.push_back(normalWorld("Glacier Maze", "Snow02", 2500, 25, TrophyReferenceId::CompleteSnow3,
                                 WorldTheme::Snow, {{27, 33}, {46, 54}, {27, 33}, {43, 51}, {51, 60}, {37, 45}, {37, 45}, {48, 57}, {51, 60}, {54, 63}}));

    // The Master levels borrow the scenes of the normal worlds; "masterdummy" is never loaded.
    WorldStaticData master("Master", "masterdummy", WorldType::Normal, 0, 0,
                           TrophyReferenceId::CompleteMaster, WorldTheme::Undefined);
    master.addLevel(LevelStaticData("Level 1", "LevelM", 0, 11, 14, LevelType::Normal, 0, "leisure00",
                                    VoliskReferenceId::None, WorldTheme::MasterLeisure));
    master.addLevel(LevelStaticData("Level 2", "LevelM", 0, 14, 18, LevelType::Normal, 0, "pirate00",
                                    VoliskReferenceId::None, WorldTheme::MasterPirate));
    master.addLevel(LevelStaticData("Level 3", "LevelM", 0, 27, 33, LevelType::Normal, 0, "western00",
                                    VoliskReferenceId::None, WorldTheme::MasterWestern));
    master.addLevel(LevelStaticData("Level 4", "LevelM", 0, 22, 27, LevelType::Normal, 0, "Snow01_night",
                                    VoliskReferenceId::None, WorldTheme::MasterSnow));
    master.addLevel(LevelStaticData("Level 5", "LevelM", 0, 16, 21, LevelType::Normal, 0, "leisure01",
                                    VoliskReferenceId::None, WorldTheme::MasterLeisure));
    master.addLevel(LevelStaticData("Level 6", "LevelM", 0, 35, 42, LevelType::Normal, 0, "pirate02",
                                    VoliskReferenceId::None, WorldTheme::MasterPirate));
    master.addLevel(LevelStaticData("Level 7", "LevelM", 0, 27, 33, LevelType::Normal, 0, "western01",
                                    VoliskReferenceId::None, WorldTheme::MasterWestern));
    master.addLevel(LevelStaticData("Level 8", "LevelM", 0, 29, 36, LevelType::Normal, 0, "pirate01",
                                    VoliskReferenceId::None, WorldTheme::MasterPirate));
    master.addLevel(LevelStaticData("Level 9", "LevelM", 0, 24, 30, LevelType::Normal, 0, "western02",
                                    VoliskReferenceId::None, WorldTheme::MasterWestern));
    master.addLevel(LevelStaticData("Level 10", "LevelM", 0, 56, 66, LevelType::Normal, 0, "Snow02",
                                    VoliskReferenceId::None, WorldTheme::MasterSnow));
    worlds.push_back(std::move(master));

    // Each Bonus level opens with the player level and gives a disc. Level 10 shares "pirate02"
    // with level 6, hence its own root object name.
    WorldStaticData bonus("Bonus", "bonusdummy", WorldType::Bonus, 0, 0,
                          TrophyReferenceId::CompleteBonusLevels, WorldTheme::Undefined);
    bonus.addLevel(LevelStaticData("Level 1", "LevelB", 0, 0, 0, LevelType::UnlockedByPlayerLevel, 5,
                                   "leisure01", VoliskReferenceId::BonusLevel1, WorldTheme::BonusLeisure));
    bonus.addLevel(LevelStaticData("Level 2", "LevelB", 0, 0, 0, LevelType::UnlockedByPlayerLevel, 10,
                                   "western01", VoliskReferenceId::BonusLevel2, WorldTheme::BonusWestern));
    bonus.addLevel(LevelStaticData("Level 3", "LevelB", 0, 0, 0, LevelType::UnlockedByPlayerLevel, 15,
                                   "bonus02", VoliskReferenceId::BonusLevel3, WorldTheme::BonusPirate));
    bonus.addLevel(LevelStaticData("Level 4", "LevelB", 0, 0, 0, LevelType::UnlockedByPlayerLevel, 20,
                                   "bonus01", VoliskReferenceId::BonusLevel4, WorldTheme::BonusLeisure));
    bonus.addLevel(LevelStaticData("Level 5", "LevelB", 0, 0, 0, LevelType::UnlockedByPlayerLevel, 25,
                                   "western02", VoliskReferenceId::BonusLevel5, WorldTheme::BonusWestern));
    bonus.addLevel(LevelStaticData("Level 6", "LevelB", 0, 0, 0, LevelType::UnlockedByPlayerLevel, 30,
                                   "pirate02", VoliskReferenceId::BonusLevel6, WorldTheme::BonusPirate));
    bonus.addLevel(LevelStaticData("Level 7", "LevelB", 0, 0, 0, LevelType::UnlockedByPlayerLevel, 35,
                                   "bonus00", VoliskReferenceId::BonusLevel7, WorldTheme::BonusLeisure));
    bonus.addLevel(LevelStaticData("Level 8", "LevelB", 0, 0, 0, LevelType::UnlockedByPlayerLevel, 40,
                                   "western00", VoliskReferenceId::BonusLevel8, WorldTheme::BonusWestern));
    bonus.addLevel(LevelStaticData("Level 9", "LevelB", 0, 0, 0, LevelType::UnlockedByPlayerLevel, 45,
                                   "pirate01", VoliskReferenceId::BonusLevel9, WorldTheme::BonusPirate));
    bonus.addLevel(LevelStaticData("Level 10", "LevelB2", 0, 0, 0, LevelType::UnlockedByPlayerLevel, 50,
                                   "pirate02", VoliskReferenceId::BonusLevel10, WorldTheme::BonusPirate));
    worlds.push_back(std::move(bonus));
    return worlds;
}

}  // namespace game
