/*
 * Serves upgrades by index, and the strength of their effects by level, from a catalogue checked
 * when the component awakes. awake may first fill the registered fields from a catalogue file; a
 * failed read or a broken rule empties the upgrade table, after which the index getters fall back
 * to empty values, 0 or None. The effect tables and file name postfixes are not cleared by a
 * refusal. Effect lookups clamp the level silently, so it is findCatalogueError() that makes each
 * effect table match the levels of its upgrade.
 */
#include "game/upgrade/UpgradeData.h"

#include "game/DevelopmentSwitches.h"

#include "game/catalogue/CatalogueFieldCodecs.h"
#include "game/catalogue/CatalogueFile.h"

#include "engine/Log.h"
#include "menu/gui/Globals.h"

#include <algorithm>

namespace game {

namespace {

// An effect table entry for a level; levels outside the table use its nearest end, and an
// empty table means no effect.
float effectAt(const std::vector<float>& table, int level, float noEffect) {
    // Has to come before the clamp: an empty table would make last -1, and std::clamp is undefined
    // when its lower bound is above its upper one.
    if (table.empty()) return noEffect;
    const int last = static_cast<int>(table.size()) - 1;
    // With three entries, level -1 reads entry 0 and level 5 reads entry 2.
    return table[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

std::string describeEntry(int index, const UpgradeStaticData& e) {
    return "Upgrade at index " + std::to_string(index) + "(" + e.name + ")";
}

}  // namespace

void UpgradeData::registerFields(engine::FieldList<UpgradeData>& f) {
    f.field("upgradeData", &UpgradeData::upgradeData)
        .field("starMagnetSizeMultiplier", &UpgradeData::starMagnetSizeMultiplier)
        .field("xpBoostMultiplier", &UpgradeData::xpBoostMultiplier)
        .field("randomSpawnChance", &UpgradeData::randomSpawnChance)
        .field("wallpaperFilenamePostfixIphone", &UpgradeData::wallpaperFilenamePostfixIphone)
        .field("wallpaperFilenamePostfixIphone4", &UpgradeData::wallpaperFilenamePostfixIphone4)
        .field("wallpaperFilenamePostfixIpad", &UpgradeData::wallpaperFilenamePostfixIpad)
        .field("catalogue", &UpgradeData::catalogue);
}

void UpgradeData::awake() {
    // A failed read ends here with its own message; validating the emptied table would add a
    // second error about a missing upgrade. Without a catalogue name, the values already in the
    // fields are what gets validated.
    if (!catalogue.empty() && !bindCatalogueFile(*this, catalogue)) {
        engine::Log::error("UpgradeData refused: " + catalogue + " could not be read");
        upgradeData.clear();
        return;
    }
    validateOrRefuse();
}

std::string UpgradeData::getWallpaperFilename(int index) const {
    switch (gui::Globals::getScreenType()) {
        case gui::ScreenType::IPhone320x480: return getWallpaperFilename(index, WallpaperScreen::ReferencePhone);
        // Both of these phone sizes share one set of wallpaper files, so they lead to the same
        // postfix.
        case gui::ScreenType::IPhone640x960:
        case gui::ScreenType::IPhone640x1136: return getWallpaperFilename(index, WallpaperScreen::HighResPhone);
        default: break;
    }
    // Screen types not named above end up here and get the iPad postfix.
    return getWallpaperFilename(index, WallpaperScreen::Other);
}

// Single point of the index check for the getters below. The pointer leads into the vector, so it
// must not be kept across a change to upgradeData.
const UpgradeStaticData* UpgradeData::entry(int index) const {
    return isValidIndex(index) ? &upgradeData[static_cast<std::size_t>(index)] : nullptr;
}

UpgradeReferenceId UpgradeData::getUpgradeReferenceId(int index) const {
    const UpgradeStaticData* e = entry(index);
    // None for a bad index makes isUpgradeWallpaper() and isUpgradeBuyAll() answer false for it
    // without a check of their own.
    return e ? e->refId : UpgradeReferenceId::None;
}

std::string UpgradeData::getUpgradeName(int index) const {
    const UpgradeStaticData* e = entry(index);
    return e ? e->name : std::string();
}

std::string UpgradeData::getUpgradeDescription(int index) const {
    const UpgradeStaticData* e = entry(index);
    return e ? e->description : std::string();
}

engine::TextureAsset UpgradeData::getUpgradeTexture(int index, int level) const {
    const UpgradeStaticData* e = entry(index);
    if (!e) return {};
    // A level outside the cost list is reported but not refused; the clamp below still picks a
    // texture.
    if (level < 0 || level >= getUpgradeLevelCount(index)) {
        engine::Log::error("Upgrade current level out of bounds: " + std::to_string(level));
    }
    if (e->levelTextures.empty()) return {};
    // Clamped against the textures and not the costs, because the two lists may differ in length
    // and validation does not compare them. With two textures, level 3 shows texture 1.
    const int last = static_cast<int>(e->levelTextures.size()) - 1;
    return e->levelTextures[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

int UpgradeData::getUpgradeCost(int index, int level) const {
    const UpgradeStaticData* e = entry(index);
    // A result of 0 can mean a bad index, a level without a cost or a cost that really is 0, so it
    // does not prove that the level exists.
    if (!e || level < 0 || level >= static_cast<int>(e->levelCosts.size())) return 0;
    const int cost = e->levelCosts[static_cast<std::size_t>(level)];
    // The development switches lower a price but never raise one: 500 becomes 1, while 0 stays 0.
    if ((cheapItems() || cheapUpgrades()) && cost > 1) return 1;
    return cost;
}

int UpgradeData::getUpgradeLevelCount(int index) const {
    const UpgradeStaticData* e = entry(index);
    // The costs define how many levels an upgrade has; the number of textures plays no part.
    return e ? static_cast<int>(e->levelCosts.size()) : 0;
}

std::string UpgradeData::getUpgradeSaveKey(int index) const {
    const UpgradeStaticData* e = entry(index);
    if (!e) return {};
    std::string key(upgradeReferenceIdName(e->refId));
    // Wallpapers all share one reference id, so the file name tells their keys apart: a file name
    // of beach adds ".beach" to the id's name. Changing the file name therefore changes the key,
    // and progress saved under the old key is no longer found. findCatalogueError() refuses
    // duplicate file names, which would give two wallpapers one key.
    if (e->refId == UpgradeReferenceId::WallPaper) key += "." + e->wallPaperFilename;
    return key;
}

bool UpgradeData::isUpgradeWallpaper(int index) const {
    return getUpgradeReferenceId(index) == UpgradeReferenceId::WallPaper;
}

bool UpgradeData::isUpgradeBuyAll(int index) const {
    return getUpgradeReferenceId(index) == UpgradeReferenceId::BuyAll;
}

bool UpgradeData::isUpgradeNew(int index) const {
    const UpgradeStaticData* e = entry(index);
    return e && e->isNew;
}

int UpgradeData::getUpgradeIndexForReferenceId(UpgradeReferenceId refId) const {
    // Only reported, and only in development builds; the search still runs and ends in the error
    // below if no entry has that id.
    if (developmentBuild() && refId == UpgradeReferenceId::None) {
        engine::Log::error("Trying to get data for Upgrade.None");
    }
    for (int i = 0; i < getUpgradeCount(); ++i) {
        // The first match wins, so for an id shared by several entries, such as WallPaper, the
        // others cannot be reached this way.
        if (upgradeData[static_cast<std::size_t>(i)].refId == refId) return i;
    }
    engine::Log::error("No data for Upgrade: " + std::string(upgradeReferenceIdName(refId)));
    // Callers that index the table themselves must test for -1; the getters here accept it and
    // return their empty values.
    return -1;
}

float UpgradeData::getStarMagnetSize(int level) const {
    return effectAt(starMagnetSizeMultiplier, level, 1.0f);
}

float UpgradeData::getXPBoostMultiplier(int level) const {
    return effectAt(xpBoostMultiplier, level, 1.0f);
}

float UpgradeData::getRandomSpawnChance(int level) const {
    // The neutral value of a chance is 0, so nothing spawns without a table, whereas the two
    // multipliers above use 1 to leave their quantity unchanged.
    return effectAt(randomSpawnChance, level, 0.0f);
}

std::string UpgradeData::getWallpaperFilename(int index, WallpaperScreen screen) const {
    const UpgradeStaticData* e = entry(index);
    if (!e) return {};
    // Asking about another kind of upgrade is logged, but a name is still built from whatever its
    // file name field holds, so the result is not empty.
    if (e->refId != UpgradeReferenceId::WallPaper) {
        engine::Log::error("Asking for wallpaper filename on a non-wallpaper upgrade: " +
                           std::string(upgradeReferenceIdName(e->refId)));
    }
    switch (screen) {
        case WallpaperScreen::ReferencePhone: return e->wallPaperFilename + wallpaperFilenamePostfixIphone;
        case WallpaperScreen::HighResPhone: return e->wallPaperFilename + wallpaperFilenamePostfixIphone4;
        case WallpaperScreen::Other: break;
    }
    return e->wallPaperFilename + wallpaperFilenamePostfixIpad;
}

// Reports the first broken rule only, so a catalogue with several mistakes shows them one at a
// time. The entries are checked one by one first, then the upgrades that must exist.
std::optional<std::string> UpgradeData::findCatalogueError() const {
    for (int i = 0; i < getUpgradeCount(); ++i) {
        const UpgradeStaticData& e = upgradeData[static_cast<std::size_t>(i)];
        // A number outside the enumeration has no name, so the second test catches ids that are
        // neither None nor known.
        if (e.refId == UpgradeReferenceId::None || upgradeReferenceIdName(e.refId).empty()) {
            return describeEntry(i, e) + " has no reference ID set";
        }
        if (e.levelCosts.empty()) return describeEntry(i, e) + " has no levels";
        if (e.refId == UpgradeReferenceId::WallPaper) {
            if (e.wallPaperFilename.empty()) return describeEntry(i, e) + " is a wallpaper without a file name";
            // Starting after i compares each pair once and keeps an entry from being compared with
            // itself; the message names the earlier entry first.
            for (int j = i + 1; j < getUpgradeCount(); ++j) {
                const UpgradeStaticData& other = upgradeData[static_cast<std::size_t>(j)];
                if (other.refId == UpgradeReferenceId::WallPaper &&
                    other.wallPaperFilename == e.wallPaperFilename) {
                    return describeEntry(i, e) + " has the same wallpaper file name as upgrade at index " +
                           std::to_string(j) + "(" + other.name + ")";
                }
            }
        }
    }
    struct Effect {
        UpgradeReferenceId id;
        const std::vector<float>* table;
        const char* tableName;
    };
    // Ties each effect upgrade to the table its level is looked up in. A further effect upgrade
    // needs a row here, or its table goes unchecked.
    const Effect effects[] = {
        {UpgradeReferenceId::StarMagnet, &starMagnetSizeMultiplier, "starMagnetSizeMultiplier"},
        {UpgradeReferenceId::XPBoost, &xpBoostMultiplier, "xpBoostMultiplier"},
        {UpgradeReferenceId::RandomSpawn, &randomSpawnChance, "randomSpawnChance"},
    };
    for (const Effect& effect : effects) {
        const std::string idName(upgradeReferenceIdName(effect.id));
        int found = -1;
        for (int i = 0; i < getUpgradeCount(); ++i) {
            if (upgradeData[static_cast<std::size_t>(i)].refId != effect.id) continue;
            // A second entry is refused because getUpgradeIndexForReferenceId() would only ever
            // return the first, and the effect table can match the levels of just one.
            if (found >= 0) {
                return describeEntry(i, upgradeData[static_cast<std::size_t>(i)]) + " is a second " +
                       idName + " upgrade";
            }
            found = i;
        }
        if (found < 0) return "The " + idName + " upgrade is missing";
        // Needs an exact match, since effectAt() would hide a short table: with four levels and
        // three entries, level 3 would quietly repeat the effect of level 2.
        if (static_cast<int>(effect.table->size()) != getUpgradeLevelCount(found)) {
            return std::string(effect.tableName) + " in UpgradeData doesnt have the right number of entries";
        }
    }
    int buyAll = -1;
    for (int i = 0; i < getUpgradeCount() && buyAll < 0; ++i) {
        if (upgradeData[static_cast<std::size_t>(i)].refId == UpgradeReferenceId::BuyAll) buyAll = i;
    }
    // Must stay ahead of the level test below, whose message reads the entry at this index.
    if (buyAll < 0) return "The BuyAll upgrade is missing";
    if (getUpgradeLevelCount(buyAll) < 2) {
        return describeEntry(buyAll, upgradeData[static_cast<std::size_t>(buyAll)]) +
               " needs at least two levels";
    }
    return std::nullopt;
}

bool UpgradeData::validateOrRefuse() {
    const std::optional<std::string> problem = findCatalogueError();
    if (!problem) return true;
    engine::Log::error("UpgradeData refused: " + *problem);
    // Drops the whole table, not just the faulty entry, so that no index shifts to a different
    // upgrade.
    upgradeData.clear();
    return false;
}

}  // namespace game
