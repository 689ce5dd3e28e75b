// Trophy state, progress counting, the new-trophy count and Game Center reports.
#include "game/GameController.h"

#include "game/trophy/TrophyData.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "services/analytics/FlurryAnalytics.h"
#include "services/gamecenter/GameKitHandler.h"

#include <algorithm>
#include <climits>

namespace game {

namespace {

using Zanvo::Common::FlurryAnalytics::FlurryAnalytics;
using Zanvo::Plugins::GameKitHandler;

// The count has a key of its own, separate from the per-trophy keys, so clearing it leaves every
// trophy unlocked.
constexpr const char* NEW_TROPHY_COUNT = "trophy.newcount.trophyroom";

// Returns true when the index is bad, so a caller can log and leave in one line. It has to run
// before a key is built, because the save key is looked up by index.
bool refuseUnknownTrophy(const TrophyData& trophyData, int trophyIndex, const char* what) {
    if (trophyData.isValidIndex(trophyIndex)) return false;
    engine::Log::error(std::string(what) + ", but there is no trophy at index " +
                       std::to_string(trophyIndex));
    return true;
}

// The key uses the trophy's save key, not its index, so reordering the catalogue keeps stored
// state attached. Changing a save key would leave the old state unread.
std::string unlockedKey(const TrophyData& trophyData, int trophyIndex) {
    return "trophy." + trophyData.getTrophySaveKey(trophyIndex) + ".unlocked";
}

std::string progressKey(const TrophyData& trophyData, int trophyIndex) {
    return "trophy." + trophyData.getTrophySaveKey(trophyIndex) + ".progress";
}

}  // namespace

// Returns true only on the call that turns the trophy from locked to unlocked. The stored flag
// guards the rest, so a repeated call neither raises the new count nor reports again.
bool GameController::unlockTrophy(const TrophyData& trophyData, int trophyIndex) {
    if (refuseUnknownTrophy(trophyData, trophyIndex, "Trying to unlock a trophy")) return false;
    const std::string key = unlockedKey(trophyData, trophyIndex);
    if (store().getInt(key, 0) != 0) return false;
    store().setInt(key, 1);
    store().setInt(NEW_TROPHY_COUNT, getNewTrophyCountForTrophyRoom() + 1);
    // Without Game Center the unlock is still stored, and syncTrophiesToGameCenterIfNeeded can
    // report it later as long as its single run is still to come.
    if (GameKitHandler::isGameCenterAvailable()) {
        GameKitHandler::setAchievementProgress(trophyData.getTrophyGameCenterIdentifier(trophyIndex), 100);
    }
    FlurryAnalytics::LogEventWithAParameter("Trophy Unlocked", "Trophy", trophyData.getTrophyName(trophyIndex));
    return true;
}

bool GameController::addToTrophyProgress(const TrophyData& trophyData, int trophyIndex, int progressToAdd) {
    if (refuseUnknownTrophy(trophyData, trophyIndex, "Trying to add trophy progress")) return false;
    // Summed in 64 bits because the int sum could overflow: 2147483600 + 100 gives 2147483700,
    // stored as 2147483647. A negative amount stops at zero: 5 - 8 is stored as 0.
    const long long sum =
        static_cast<long long>(getTrophyProgress(trophyData, trophyIndex)) + progressToAdd;
    const int progress = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
    store().setInt(progressKey(trophyData, trophyIndex), progress);
    const int target = trophyData.getTrophyProgressToUnlockAt(trophyIndex);
    // Progress is never below 0 here, so such a target is met by the first call whatever the
    // amount.
    if (target <= 0) engine::Log::error("Adding progress to a trophy which unlocks at 0 progress.");
    // With a target of 10, a progress of 9 returns false, 10 unlocks and returns true, and 11
    // returns false because unlockTrophy finds the flag set. Progress keeps counting after the
    // unlock.
    if (progress < target) return false;
    return unlockTrophy(trophyData, trophyIndex);
}

// Clears the count only. A trophy already won stays unlocked, and reaching its target again does
// not unlock it a second time.
void GameController::resetTrophyProgress(const TrophyData& trophyData, int trophyIndex) {
    if (refuseUnknownTrophy(trophyData, trophyIndex, "Trying to reset trophy progress")) return;
    store().setInt(progressKey(trophyData, trophyIndex), 0);
}

bool GameController::isTrophyUnlocked(const TrophyData& trophyData, int trophyIndex) const {
    if (!trophyData.isValidIndex(trophyIndex)) return false;
    return store().getInt(unlockedKey(trophyData, trophyIndex), 0) != 0;
}

int GameController::getTrophyProgress(const TrophyData& trophyData, int trophyIndex) const {
    if (!trophyData.isValidIndex(trophyIndex)) return 0;
    return readClampedInt(progressKey(trophyData, trophyIndex), 0, 0, INT_MAX);
}

int GameController::getNewTrophyCountForTrophyRoom() const {
    return readClampedInt(NEW_TROPHY_COUNT, 0, 0, INT_MAX);
}

void GameController::resetNewTrophyCountForTrophyRoom() { store().setInt(NEW_TROPHY_COUNT, 0); }

// Leaves the flag alone while Game Center is unavailable, so a later call tries again.
void GameController::syncTrophiesToGameCenterIfNeeded(const TrophyData& trophyData) {
    if (!GameKitHandler::isGameCenterAvailable() || store().getInt("hassynchedgamecenter", 0) != 0) {
        return;
    }
    std::string identifiers;
    for (int i = 0; i < trophyData.getTrophyCount(); ++i) {
        if (!isTrophyUnlocked(trophyData, i)) continue;
        if (!identifiers.empty()) identifiers += ",";
        identifiers += trophyData.getTrophyGameCenterIdentifier(i);
    }
    if (!identifiers.empty()) GameKitHandler::unlockMultipleAchievements(identifiers);
    // Set even when no trophy was unlocked and nothing was sent: later unlocks are reported one by
    // one by unlockTrophy.
    store().setInt("hassynchedgamecenter", 1);
}

bool GameController::shouldCheckForGoldInAllTrophyBug() const {
    return store().getInt("checkedgoldtrophies", 0) == 0;
}

void GameController::didCheckForGoldInAllTrophyBug() { store().setInt("checkedgoldtrophies", 1); }

}  // namespace game
