// Which discs are unlocked, for sale and new, and the disc in use.
#include "game/GameController.h"

#include "game/volisk/VoliskData.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "services/analytics/FlurryAnalytics.h"

namespace game {

namespace {

using Zanvo::Common::FlurryAnalytics::FlurryAnalytics;

// The two screens count new discs separately, so visiting one does not clear the other. A count
// that was never stored reads as -1, which differs from 0, a count already seen.
constexpr const char* NEW_COUNT_TROPHY_ROOM = "volisk.newcount.trophyroom";
constexpr const char* NEW_COUNT_VOLISK_SELECT = "volisk.newcount.voliskselect";

// True means refused and logged, so the caller must return before it uses the index.
bool refuseUnknownDisc(const VoliskData& voliskData, int voliskIndex, const char* what) {
    if (voliskData.isValidIndex(voliskIndex)) return false;
    engine::Log::error(std::string(what) + ", but there is no volisk at index " +
                       std::to_string(voliskIndex));
    return true;
}

}  // namespace

std::string GameController::voliskPurchasedKey(const VoliskData& voliskData, int voliskIndex) const {
    return "volisk." + voliskData.getVoliskSaveKey(voliskIndex) + ".ispurchased";
}

// Saves the disc's reference id, not its index, because an index changes its meaning when the
// catalogue is reordered. loadLastUsedVolisk turns the id back into an index.
void GameController::setCurrentVolisk(const VoliskData& voliskData, int voliskIndex) {
    if (refuseUnknownDisc(voliskData, voliskIndex, "Trying to select a volisk")) return;
    currentVolisk = voliskIndex;
    store().setInt("lastusedvolisk", static_cast<int>(voliskData.getVoliskReferenceId(voliskIndex)));
}

void GameController::loadLastUsedVolisk(const VoliskData& voliskData) {
    const int refId = store().getInt("lastusedvolisk", 0);
    // Zero is also the default for a missing key, so a first start and a stored 0 both select the
    // first disc.
    if (refId == 0) {
        currentVolisk = 0;
        return;
    }
    const int index = voliskData.getVoliskIndexForRefId(static_cast<VoliskReferenceId>(refId));
    // The stored id is not overwritten here, so the choice is found again if the catalogue regains
    // that disc before another is selected.
    if (index < 0) {
        engine::Log::warning("The last used volisk " + std::to_string(refId) +
                             " is not in the catalogue; using the first one");
        currentVolisk = 0;
        return;
    }
    currentVolisk = index;
}

// The price decides the rule: 0 is free, a positive price is for sale, a negative one marks a disc
// to be won. After Buy All, discs priced 0 and 500 are unlocked, but one priced -1 still needs its
// stored flag.
bool GameController::isVoliskUnlocked(const VoliskData& voliskData, int voliskIndex) const {
    if (!voliskData.isValidIndex(voliskIndex)) return false;
    const int cost = voliskData.getVoliskUnlockCost(voliskIndex);
    if (cost == 0) return true;
    if (cost > 0 && hasBoughtBuyAllUpgrade) return true;
    return store().getInt(voliskPurchasedKey(voliskData, voliskIndex), 0) != 0;
}

// Not the opposite of isVoliskUnlocked: a disc still to be won is neither unlocked nor for sale.
bool GameController::isVoliskPurchasable(const VoliskData& voliskData, int voliskIndex) const {
    if (!voliskData.isValidIndex(voliskIndex)) return false;
    if (hasBoughtBuyAllUpgrade || voliskData.getVoliskUnlockCost(voliskIndex) <= 0) return false;
    return store().getInt(voliskPurchasedKey(voliskData, voliskIndex), 0) == 0;
}

std::vector<int> GameController::getUnlockedVoliskIndexes(const VoliskData& voliskData) const {
    std::vector<int> indexes;
    for (int i = 0; i < voliskData.getCount(); ++i) {
        if (isVoliskUnlocked(voliskData, i)) indexes.push_back(i);
    }
    return indexes;
}

int GameController::getPurchasableVoliskCount(const VoliskData& voliskData) const {
    return static_cast<int>(getPurchasableVoliskIndexes(voliskData).size());
}

// Indexes come out in catalogue order. The list is empty once Buy All is owned.
std::vector<int> GameController::getPurchasableVoliskIndexes(const VoliskData& voliskData) const {
    std::vector<int> indexes;
    for (int i = 0; i < voliskData.getCount(); ++i) {
        if (isVoliskPurchasable(voliskData, i)) indexes.push_back(i);
    }
    return indexes;
}

VolisksForTrophyRoomData GameController::getVolisksForTrophyRoom(const VoliskData& voliskData) const {
    VolisksForTrophyRoomData data;
    getVolisksForTrophyRoom(voliskData, data);
    return data;
}

// Fills the caller's object and returns the same reference, so one object can serve repeated
// calls. Its earlier contents are replaced.
VolisksForTrophyRoomData& GameController::getVolisksForTrophyRoom(
    const VoliskData& voliskData, VolisksForTrophyRoomData& returnData) const {
    std::vector<int> unlocked;
    std::vector<int> toWin;
    for (int i = 0; i < voliskData.getCount(); ++i) {
        if (isVoliskUnlocked(voliskData, i)) {
            unlocked.push_back(i);
        } else if (voliskData.getVoliskUnlockCost(i) < 0) {
            // Discs that are locked but for sale match neither branch and are left out of the
            // result.
            toWin.push_back(i);
        }
    }
    // Unlocked discs come first, then those to be won. With disc 0 free, 1 for sale, 2 to be won
    // and 3 bought, the indexes are 0, 3, 2 and the flags true, true, false.
    returnData.voliskIndexes = unlocked;
    returnData.voliskIndexes.insert(returnData.voliskIndexes.end(), toWin.begin(), toWin.end());
    // The flags run parallel to the indexes: assign drops those of an earlier call, and resize
    // then adds false for each disc to be won.
    returnData.voliskIsUnlocked.assign(unlocked.size(), true);
    returnData.voliskIsUnlocked.resize(returnData.voliskIndexes.size(), false);
    return returnData;
}

// Marks the disc without charging for it; buyVolisk takes the money itself. Returns true only when
// the flag was not set before, so a repeat does not count the disc as new again.
bool GameController::unlockVolisk(const VoliskData& voliskData, int voliskIndex) {
    if (refuseUnknownDisc(voliskData, voliskIndex, "Trying to unlock a volisk")) return false;
    const std::string key = voliskPurchasedKey(voliskData, voliskIndex);
    if (store().getInt(key, 0) != 0) return false;
    // The counts are read before the disc is marked, so a first count covers the discs before it.
    const int trophyRoom = getNewVoliskCountForTrophyRoom(voliskData) + 1;
    // If neither count exists yet, the line above has already initialised both, so this reads the
    // same start value: with 3 discs unlocked before, both end at 4.
    const int voliskSelect = getNewVolisksForLevelSelect(voliskData) + 1;
    storeNewVoliskCounts(trophyRoom, voliskSelect);
    store().setInt(key, 1);
    return true;
}

// The money is taken last, after the unlock has succeeded, so a refused purchase costs nothing.
void GameController::buyVolisk(const VoliskData& voliskData, int voliskIndex) {
    if (refuseUnknownDisc(voliskData, voliskIndex, "Trying to buy volisk")) return;
    const int cost = voliskData.getVoliskUnlockCost(voliskIndex);
    if (playerAccountBalance < cost) {
        engine::Log::error("Trying to buy volisk, but not enough cash");
        return;
    }
    // Only a disc that is for sale can be bought: a disc to be won has a negative price, which
    // would pay the player, and after Buy All a priced disc is unlocked already.
    if (!isVoliskPurchasable(voliskData, voliskIndex) || !unlockVolisk(voliskData, voliskIndex)) {
        engine::Log::error("Trying to buy volisk, but it was already unlocked");
        return;
    }
    // The values follow the order of the names, separated by the same semicolon: the disc's name
    // for Id, its price for Amount.
    FlurryAnalytics::LogEventWithSeveralParameters(
        "Purchase Volisk", "Id;Amount", voliskData.getVoliskName(voliskIndex) + ";" + std::to_string(cost));
    subtractFromPlayerAccountBalance(cost);
}

void GameController::storeNewVoliskCounts(int trophyRoom, int voliskSelect) {
    store().setInt(NEW_COUNT_TROPHY_ROOM, trophyRoom);
    store().setInt(NEW_COUNT_VOLISK_SELECT, voliskSelect);
}

// Not const, because the first read may write: -1 is both the default and the lower bound, so it
// gets through the range and triggers initNewVoliskCounts.
int GameController::getNewVolisksForLevelSelect(const VoliskData& voliskData) {
    const int count = readClampedInt(NEW_COUNT_VOLISK_SELECT, -1, -1, voliskData.getCount());
    return count == -1 ? initNewVoliskCounts(voliskData) : count;
}

int GameController::getNewVoliskCountForTrophyRoom(const VoliskData& voliskData) {
    const int count = readClampedInt(NEW_COUNT_TROPHY_ROOM, -1, -1, voliskData.getCount());
    return count == -1 ? initNewVoliskCounts(voliskData) : count;
}

// Starts by counting every disc unlocked at this moment as new, free ones included. Both keys are
// written together, so whichever screen asks first fixes the start value for both.
int GameController::initNewVoliskCounts(const VoliskData& voliskData) {
    const int unlocked = static_cast<int>(getUnlockedVoliskIndexes(voliskData).size());
    storeNewVoliskCounts(unlocked, unlocked);
    return unlocked;
}

// Writes 0 rather than -1, which would make the next read count all unlocked discs as new again.
void GameController::resetNewVolisksForLevelSelect() { store().setInt(NEW_COUNT_VOLISK_SELECT, 0); }

void GameController::resetNewVoliskCountForTrophyRoom() { store().setInt(NEW_COUNT_TROPHY_ROOM, 0); }

}  // namespace game
