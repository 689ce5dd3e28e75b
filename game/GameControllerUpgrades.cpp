// Upgrade levels and their purchase, Buy All included.
#include "game/GameController.h"

#include "game/upgrade/UpgradeData.h"
#include "game/volisk/VoliskData.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "services/analytics/FlurryAnalytics.h"

namespace game {

namespace {

using Zanvo::Common::FlurryAnalytics::FlurryAnalytics;

}  // namespace

std::string GameController::upgradeLevelKey(const UpgradeData& upgradeData, int upgradeIndex) const {
    return "upgrade." + upgradeData.getUpgradeSaveKey(upgradeIndex) + ".currentlevel";
}

// Levels run from 0 to the level count minus one, so five levels allow 0 to 4. An upgrade without
// levels would give an upper bound of -1, below the lower one, hence the fallback to 0.
int GameController::storedUpgradeLevel(const UpgradeData& upgradeData, int upgradeIndex) const {
    const int last = upgradeData.getUpgradeLevelCount(upgradeIndex) - 1;
    return readClampedInt(upgradeLevelKey(upgradeData, upgradeIndex), 0, 0, last < 0 ? 0 : last);
}

// Buy All reports the top level of each upgrade without writing it, so the stored levels remain as
// they were bought.
int GameController::getUpgradeCurrentLevel(const UpgradeData& upgradeData, int upgradeIndex) const {
    if (!upgradeData.isValidIndex(upgradeIndex)) return 0;
    if (hasBoughtBuyAllUpgrade) return upgradeData.getUpgradeLevelCount(upgradeIndex) - 1;
    return storedUpgradeLevel(upgradeData, upgradeIndex);
}

void GameController::buyUpgrade(const UpgradeData& upgradeData, int upgradeIndex,
                                const VoliskData& voliskData) {
    if (!upgradeData.isValidIndex(upgradeIndex)) {
        engine::Log::error("Trying to buy upgrade, but there is no upgrade at index " +
                           std::to_string(upgradeIndex));
        return;
    }
    // After Buy All this is the top level, so any further purchase ends at the check below.
    const int current = getUpgradeCurrentLevel(upgradeData, upgradeIndex);
    if (current >= upgradeData.getUpgradeLevelCount(upgradeIndex) - 1) {
        engine::Log::error("Upgrade already maxed out");
        return;
    }
    // Costs are looked up by the level being reached: going from level 2 to level 3 pays the cost
    // at 3.
    const int cost = upgradeData.getUpgradeCost(upgradeIndex, current + 1);
    if (playerAccountBalance < cost) {
        engine::Log::error("Trying to buy upgrade, but not enough cash");
        return;
    }
    store().setInt(upgradeLevelKey(upgradeData, upgradeIndex), current + 1);
    FlurryAnalytics::LogEventWithAParameter("Purchase Upgrade", "Id", upgradeData.getUpgradeName(upgradeIndex));
    subtractFromPlayerAccountBalance(cost);
    if (upgradeData.isUpgradeBuyAll(upgradeIndex)) {
        // Counted before the flag changes: these are the discs this purchase unlocks.
        const int unlocked = getPurchasableVoliskCount(voliskData);
        // Both counts grow by the same number but may start apart: with 2 and 1 new discs and 5
        // for sale they become 7 and 6. Read after the flag is set, the number for sale would be
        // 0.
        const int trophyRoom = getNewVoliskCountForTrophyRoom(voliskData) + unlocked;
        const int voliskSelect = getNewVolisksForLevelSelect(voliskData) + unlocked;
        storeNewVoliskCounts(trophyRoom, voliskSelect);
        // The member makes the change count at once for levels and discs, while the stored value
        // records it.
        hasBoughtBuyAllUpgrade = true;
        store().setInt("hasBoughtBuyAll", 1);
    }
}

}  // namespace game
