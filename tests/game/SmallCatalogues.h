/*
 * Builds small, fixed disc, trophy and upgrade catalogues in code, so tests can count on exact
 * prices, levels and positions. The fill functions write into a catalogue passed to them, and the
 * structs at the end call them from their constructors, so each instance starts out complete and
 * separate from the others.
 */
#pragma once

#include "game/trophy/TrophyData.h"
#include "game/upgrade/UpgradeData.h"
#include "game/volisk/VoliskData.h"

#include <string>

namespace game_test {

// Price categories: 0 free, 1 for 40 coins, 2 for 100 coins, 3 only to be won.
inline void fillSmallVoliskCatalogue(game::VoliskData& data) {
    data.voliskPrices = {0, 40, 100, -1};
    // Runs parallel to the prices, and a disc's category indexes both lists. "Priced B" is in
    // category 1, so it costs 40 and requires level 2.
    data.voliskRequiredLevels = {1, 2, 5, 0};
    auto add = [&](const char* name, game::VoliskReferenceId id, int category) {
        game::VoliskDataEntry e;
        e.name = name;
        e.id = id;
        e.priceCategory = category;
        e.textureName = name;
        data.volisks.push_back(e);
    };
    add("Free A", game::VoliskReferenceId::Volisk001, 0);    // 0
    add("Priced B", game::VoliskReferenceId::Volisk002, 1);  // 1
    add("Won C", game::VoliskReferenceId::BonusLevel1, 3);   // 2
    add("Priced D", game::VoliskReferenceId::Volisk095, 2);  // 3
    add("Free E", game::VoliskReferenceId::Volisk003, 0);    // 4
}

// The whole catalogue shape with all ten Bonus discs, for the catalogue rules.
inline void fillSoundVoliskCatalogue(game::VoliskData& data) {
    data.voliskPrices = {0, 50, -1};
    data.voliskRequiredLevels = {1, 3, 0};
    // Starts at 1 to leave out None, so a disc's position is its id number minus one.
    for (int v = 1; v < game::VOLISK_REFERENCE_ID_COUNT; ++v) {
        const auto id = static_cast<game::VoliskReferenceId>(v);
        game::VoliskDataEntry e;
        e.id = id;
        e.name = "Disc " + std::string(game::voliskReferenceIdName(id));
        const bool bonus = v >= static_cast<int>(game::VoliskReferenceId::BonusLevel1) &&
                           v <= static_cast<int>(game::VoliskReferenceId::BonusLevel10);
        // Bonus discs get category 2, whose price is -1. The others alternate by number: Volisk001
        // is odd and costs 50, Volisk002 is even and free.
        e.priceCategory = bonus ? 2 : (v % 2);
        data.volisks.push_back(e);
    }
}

// Adds the trophies in id order, so position and id number are the same, and gives each of them
// the same goal of 50.
inline void fillTrophyCatalogue(game::TrophyData& data) {
    for (int i = 0; i < game::TROPHY_REFERENCE_ID_COUNT; ++i) {
        game::TrophyStaticData e;
        e.id = static_cast<game::TrophyReferenceId>(i);
        e.name = "Trophy " + std::string(game::trophyReferenceIdName(e.id));
        e.progressToUnlockAt = 50;
        data.trophyData.push_back(e);
    }
    data.playTimeTrophies = {game::TrophyReferenceId::PlayTime1, game::TrophyReferenceId::PlayTime2,
                             game::TrophyReferenceId::PlayTime3};
    // Matches the list above by position: half an hour, two hours and ten hours.
    data.playTimeTrophySeconds = {1800, 7200, 36000};
    data.voliskSpeedForTrophies = {180.0f, 230.0f, 290.0f};
}

// The first cost belongs to level 0, the state before a purchase. With {0, 20, 40, 60, 80} the
// first purchase costs 20 and leads to level 1, while {0, 50} has a single level to buy.
inline game::UpgradeStaticData upgrade(const char* name, game::UpgradeReferenceId id,
                                       std::vector<int> costs, const char* wallpaper = "") {
    game::UpgradeStaticData e;
    e.name = name;
    e.refId = id;
    e.levelCosts = std::move(costs);
    e.wallPaperFilename = wallpaper;
    // Gives every level a texture entry, named after the upgrade and the level, such as Magnet0 to
    // Magnet3, with no image behind it.
    for (std::size_t i = 0; i < e.levelCosts.size(); ++i) e.levelTextures.push_back(engine::TextureAsset(std::string(name) + std::to_string(i), nullptr));
    return e;
}

inline void fillSmallUpgradeCatalogue(game::UpgradeData& data) {
    data.upgradeData = {
        upgrade("Magnet", game::UpgradeReferenceId::StarMagnet, {0, 10, 20, 30}),        // 0
        upgrade("Coins", game::UpgradeReferenceId::RandomSpawn, {0, 15, 25, 35, 45}),    // 1
        upgrade("Boost", game::UpgradeReferenceId::XPBoost, {0, 20, 40, 60, 80}),        // 2
        upgrade("Park", game::UpgradeReferenceId::WallPaper, {0, 50}, "wallpaper_park"),  // 3
        upgrade("Peaks", game::UpgradeReferenceId::WallPaper, {0, 50}, "wallpaper_peaks"),  // 4
        upgrade("Everything", game::UpgradeReferenceId::BuyAll, {0, 1000}),              // 5
    };
    // These three lists are indexed by level and need as many entries as the matching costs above:
    // four for the magnet, five for the other two.
    data.starMagnetSizeMultiplier = {1.0f, 1.5f, 2.0f, 3.0f};
    data.randomSpawnChance = {0.0f, 5.0f, 10.0f, 15.0f, 20.0f};
    data.xpBoostMultiplier = {1.0f, 1.2f, 1.4f, 1.6f, 2.0f};
}

// The catalogues are components: the tests keep them off any scene object.
struct SmallVoliskData : game::VoliskData {
    SmallVoliskData() { fillSmallVoliskCatalogue(*this); }
};
struct SoundVoliskData : game::VoliskData {
    SoundVoliskData() { fillSoundVoliskCatalogue(*this); }
};
struct FullTrophyData : game::TrophyData {
    FullTrophyData() { fillTrophyCatalogue(*this); }
};
struct SmallUpgradeData : game::UpgradeData {
    SmallUpgradeData() { fillSmallUpgradeCatalogue(*this); }
};

}  // namespace game_test
