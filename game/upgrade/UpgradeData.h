#pragma once

#include "game/upgrade/UpgradeReferenceId.h"
#include "game/upgrade/UpgradeStaticData.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// The upgrade catalogue in shop order, with the effect tables of the three upgrades that change
// play (one entry per level of the upgrade). When created it takes its content from the data
// file named by `catalogue`, if any, and refuses a broken catalogue.
class UpgradeData : public engine::Component {
public:
    std::vector<UpgradeStaticData> upgradeData;
    std::vector<float> starMagnetSizeMultiplier;
    std::vector<float> xpBoostMultiplier;
    std::vector<float> randomSpawnChance;  // percent per star
    std::string wallpaperFilenamePostfixIphone = ".png";
    std::string wallpaperFilenamePostfixIphone4 = "iphone4.png";
    std::string wallpaperFilenamePostfixIpad = "ipad.png";
    std::string catalogue;

    static void registerFields(engine::FieldList<UpgradeData>& f);

    int getUpgradeCount() const { return static_cast<int>(upgradeData.size()); }
    bool isValidIndex(int index) const { return index >= 0 && index < getUpgradeCount(); }

    UpgradeReferenceId getUpgradeReferenceId(int index) const;
    std::string getUpgradeName(int index) const;
    std::string getUpgradeDescription(int index) const;
    engine::TextureAsset getUpgradeTexture(int index, int level) const;
    int getUpgradeCost(int index, int level) const;
    int getUpgradeLevelCount(int index) const;
    std::string getUpgradeSaveKey(int index) const;
    bool isUpgradeWallpaper(int index) const;
    bool isUpgradeBuyAll(int index) const;
    bool isUpgradeNew(int index) const;
    int getUpgradeIndexForReferenceId(UpgradeReferenceId refId) const;
    float getStarMagnetSize(int level) const;
    float getXPBoostMultiplier(int level) const;
    float getRandomSpawnChance(int level) const;

    // The wallpaper's file for a screen: "<base>.png" on the reference phone screen,
    // "<base>iphone4.png" on the 3:2 and 16:9 phone screens, "<base>ipad.png" elsewhere.
    enum class WallpaperScreen { ReferencePhone, HighResPhone, Other };
    std::string getWallpaperFilename(int index, WallpaperScreen screen) const;
    // For the screen the game runs on.
    std::string getWallpaperFilename(int index) const;

    std::optional<std::string> findCatalogueError() const;
    // Logs the broken rule and empties the catalogue; true when it is sound.
    bool validateOrRefuse();

protected:
    void awake() override;

private:
    const UpgradeStaticData* entry(int index) const;
};

}  // namespace game
