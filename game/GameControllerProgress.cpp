// The player's progress and options: one settings key per fact, written when it changes.
#include "game/GameController.h"

#include "game/DevelopmentSwitches.h"
#include "game/GamePlatform.h"
#include "game/progress/CalendarClock.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "services/analytics/FlurryAnalytics.h"
#include "services/utility/Utility.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace game {

namespace {

using Zanvo::Common::FlurryAnalytics::FlurryAnalytics;

// Sums that stay within int: a huge reward or price saturates instead of wrapping around.
int saturatingAdd(int a, long long b) {
    // The addition is done in long long, so it cannot wrap before the clamp: 2147483000 + 1000
    // gives 2147483647. The second operand is long long so that a negated int, even INT_MIN, can
    // be passed.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void warnOutOfRange(const std::string& key, const std::string& stored, const std::string& used) {
    engine::Log::warning("Stored value " + stored + " under \"" + key + "\" is out of range; using " +
                         used);
}

}  // namespace

// Requires lo <= hi and a default within them, so that a missing key gives the default without a
// warning. Only the returned value is corrected; the store keeps the odd one, and the warning
// comes back at each load until something else is written.
int GameController::readClampedInt(const std::string& key, int defaultValue, int lo, int hi) const {
    const int stored = store().getInt(key, defaultValue);
    const int value = std::clamp(stored, lo, hi);
    if (value != stored) warnOutOfRange(key, std::to_string(stored), std::to_string(value));
    return value;
}

// Refreshes the cached progress and option fields from the store. It also writes: the first-start
// flag and, for a new version, the first-run version and day. Transient choices such as the
// current world, level and disc are not touched.
void GameController::reloadCachedSavedData() {
    engine::SettingsStore& s = store();

    // A missing key means sound on; a stored value other than 1 means off. The volume is applied
    // right away so that the platform agrees with the field.
    optionSoundOn = s.getInt("option.sound", 1) == 1;
    applyMasterVolume(optionSoundOn);

    optionControlScheme = s.getInt("option.controlscheme", 0);
    playerXP = readClampedInt("player.xp", 0, 0, INT_MAX);
    playerAccountBalance = readClampedInt("player.accountbalance", 0, 0, INT_MAX);
    const float playTime = s.getFloat("totalplaytime", 0.0f);
    totalPlayTime = std::isfinite(playTime) && playTime >= 0.0f ? playTime : 0.0f;
    // NaN compares unequal to everything, so this warns for it as well as for negative and
    // infinite values.
    if (totalPlayTime != playTime) warnOutOfRange("totalplaytime", std::to_string(playTime), "0");

    hasBoughtBuyAllUpgrade = s.getInt("hasBoughtBuyAll", 0) != 0;

    const std::string version = Zanvo::Plugins::Utility::GetBundleVersion();
    hasShownWelcomeMessageForThisVersion = s.getString("lastwelcomemsgversion", "") == version;

    // The field is read before the flag is written, so it stays true for the rest of this run
    // while the next load finds 1. awardDailyRewardCoins relies on this.
    firstTimeTheGameIsRun = s.getInt("hasstartedbefore", 0) == 0;
    if (firstTimeTheGameIsRun) s.setInt("hasstartedbefore", 1);

    const int today = CalendarClock::dayOfYear();
    if (s.getString("firstrun.version", "") == version) {
        const int firstDay = s.getInt("firstrun.dayofyear", today);
        int days = 0;
        if (firstDay < 1 || firstDay > 366) {
            // Not a day of any year: when this version first ran is unknown, so it counts as today.
            warnOutOfRange("firstrun.dayofyear", std::to_string(firstDay), "today");
        } else {
            // First run on day 360 and today day 5 gives -355; adding last year's 365 days makes
            // it 10.
            days = today - firstDay;
            // Only the day of the year is kept, so a negative difference means the version first
            // ran last year: that year's length brings it back.
            if (days < 0) days += CalendarClock::daysInYear(CalendarClock::year() - 1);
            days = std::max(days, 0);
        }
        daysSinceCurrentVersionWasFirstRun = days;
    } else {
        // Another version is running than the one recorded, so the count starts again at 0.
        // Version and day are written together because the day only has meaning for that version.
        s.setString("firstrun.version", version);
        s.setInt("firstrun.dayofyear", today);
        daysSinceCurrentVersionWasFirstRun = 0;
    }

    const std::string code = s.getString("friendcode", "");
    // friendCode and its status are set as a pair: OK goes with a code, NotSet with none. A
    // request in progress or failed is not remembered across loads.
    if (code.empty()) {
        friendCode.reset();
        friendCodeStatus = VarStatus::NotSet;
    } else {
        friendCode = code;
        friendCodeStatus = VarStatus::OK;
    }
    friendCodeEnteredStatus = s.getInt("friendcode.used", 0) != 0 ? VarStatus::OK : VarStatus::NotSet;
    // A negative count would make the next reference update pay for friends that never existed,
    // hence the lower bound 0.
    friendCodeRefCount = readClampedInt("friendcode.refcount", 0, 0, INT_MAX);
    // Out-of-range values go to the nearest end: 9 is read as 5 and -3 as 0.
    appAddControl = readClampedInt("app.adcontrol", AD_CONTROL_DEFAULT, AD_CONTROL_DONT_SHOW_ADS,
                                   AD_CONTROL_MENU_PLAYHAVEN);
}

// Erases options and purchases along with progress. The reload must follow the deletion, or the
// fields would still hold the old values and the next change would write them back. It also makes
// this count as a first run again.
void GameController::clearAllSavedData() {
    store().deleteAll();
    // The chosen disc may now be locked; disc 0 is what a missing "lastusedvolisk" gives.
    currentVolisk = 0;
    reloadCachedSavedData();
}

// --- Options -------------------------------------------------------------------------------------

void GameController::applyMasterVolume(bool soundOn) { GamePlatform::setMasterVolume(soundOn ? 1.0f : 0.0f); }

void GameController::toggleSound() {
    optionSoundOn = !optionSoundOn;
    applyMasterVolume(optionSoundOn);
    store().setInt("option.sound", optionSoundOn ? 1 : 0);
}

ControlScheme GameController::getControlScheme() const {
    return optionControlScheme == static_cast<int>(ControlScheme::Tilt) ? ControlScheme::Tilt
                                                                         : ControlScheme::Tap;
}

void GameController::toggleControlScheme() {
    // Goes through getControlScheme, so a stored value that is neither scheme counts as Tap and
    // turns into Tilt. From then on the stored value is a proper one.
    const ControlScheme next =
        getControlScheme() == ControlScheme::Tilt ? ControlScheme::Tap : ControlScheme::Tilt;
    optionControlScheme = static_cast<int>(next);
    store().setInt("option.controlscheme", optionControlScheme);
}

// Writes the store only. A controller that already exists keeps its own optionControlScheme until
// reloadCachedSavedData runs.
void GameController::storeControlScheme(ControlScheme scheme) {
    store().setInt("option.controlscheme", static_cast<int>(scheme));
}

// --- XP, coins, play time ------------------------------------------------------------------------

int GameController::getXPNeededForPlayerLevel(int level) { return (4 * level + 16) * (level - 1); }

// Inverse of getXPNeededForPlayerLevel: (4L + 16)(L - 1) + 25 equals (2L + 3) squared, so L is
// (sqrt(xp + 25) - 3) / 2, rounded down. With 0 XP the root is 5 and the level 1; 23 XP still
// gives 1, and 24 XP gives root 7 and level 2. Negative XP counts as 0. A change to either formula
// needs the matching change in the other.
int GameController::getLevelForXP(int xp) {
    const float root = std::sqrt(static_cast<float>(static_cast<long long>(std::max(xp, 0)) + 25));
    return static_cast<int>(std::floor((root - 3.0f) * 0.5f));
}

// The level is not stored but derived from the XP, so a rise is found by comparing before and
// after. A jump over several levels reports once, with the final level. A negative amount is
// accepted and stops at 0 XP.
bool GameController::addToPlayerXP(int amount) {
    const int levelBefore = getPlayerLevel();
    playerXP = std::max(saturatingAdd(playerXP, amount), 0);
    store().setInt("player.xp", playerXP);
    const int levelAfter = getPlayerLevel();
    if (levelAfter <= levelBefore) return false;
    FlurryAnalytics::LogEventWithAParameter("Reach Level", "Level", std::to_string(levelAfter));
    return true;
}

int GameController::addToPlayerAccountBalance(int amount) {
    playerAccountBalance = saturatingAdd(playerAccountBalance, amount);
    store().setInt("player.accountbalance", playerAccountBalance);
    return playerAccountBalance;
}

// Does not check that the balance covers the amount; callers do that first, as buyWorld does.
int GameController::subtractFromPlayerAccountBalance(int amount) {
    // Widened before the minus sign, because negating INT_MIN does not fit in an int.
    playerAccountBalance = saturatingAdd(playerAccountBalance, -static_cast<long long>(amount));
    store().setInt("player.accountbalance", playerAccountBalance);
    FlurryAnalytics::LogEventWithAParameter("Spend", "Amount", std::to_string(amount));
    return playerAccountBalance;
}

float GameController::addToTotalPlayTime(float time) {
    // One NaN or infinite frame time would spoil the total for good, so such values, like negative
    // ones, add nothing.
    if (std::isfinite(time) && time > 0.0f) totalPlayTime += time;
    store().setFloat("totalplaytime", totalPlayTime);
    return totalPlayTime;
}

// --- Medals ----------------------------------------------------------------------------------------

std::string GameController::getLevelDataPrefix(int world, int level) const {
    // Checked here because the catalogue look-ups answer with placeholders, whose names must not
    // end up in a save key.
    if (!isValidLevel(world, level)) {
        logNoSuchLevel(world, level);
        return {};
    }
    const WorldStaticData& data = getWorldData(world);
    return data.getLevelSaveKeyPrefix(data.getLevelData(level));
}

Medal GameController::getBestMedalForLevel(int world, int level) const {
    if (!isValidLevel(world, level)) return Medal::None;
    const std::string key = getLevelDataPrefix(world, level) + ".medal";
    const int stored = store().getInt(key, 0);
    // Relies on None being the lowest and Gold the highest medal value. The numbers are in
    // players' saves, so reordering the enum would change medals already won.
    if (stored < static_cast<int>(Medal::None) || stored > static_cast<int>(Medal::Gold)) {
        // Not a medal the game ever stores; reading it as one would open the next level.
        warnOutOfRange(key, std::to_string(stored), "None");
        return Medal::None;
    }
    return static_cast<Medal>(stored);
}

// Overwrites the stored medal without comparing, so a caller that wants to keep the best one must
// compare first.
void GameController::setBestMedalForLevel(int world, int level, Medal medal) {
    if (!isValidLevel(world, level)) {
        engine::Log::error("Trying to store a medal for level " + std::to_string(level) + " of world " +
                           std::to_string(world) + ", which does not exist");
        return;
    }
    store().setInt(getLevelDataPrefix(world, level) + ".medal", static_cast<int>(medal));
}

// Looks through all worlds, since levels of one theme may be spread over several. A theme without
// levels gives true.
bool GameController::hasGoldInAllLevelsForTheme(WorldTheme worldTheme) const {
    for (int world = getWorldCount() - 1; world >= 0; --world) {
        for (int level = getLevelCount(world) - 1; level >= 0; --level) {
            if (getWorldTheme(world, level) != worldTheme) continue;
            // Gold recorded in a world that is locked does not count.
            if (!isWorldUnlocked(world) || getBestMedalForLevel(world, level) != Medal::Gold) {
                return false;
            }
        }
    }
    return true;
}

bool GameController::hasMedalInAllLevelsInCurrentWorld() const {
    for (int level = 0; level < getLevelCount(currentWorld); ++level) {
        if (getBestMedalForLevel(currentWorld, level) == Medal::None) return false;
    }
    return true;
}

// --- Unlocking -------------------------------------------------------------------------------------

bool GameController::isWorldUnlocked(int world) const {
    if (world < 0 || world >= getWorldCount()) return false;
    const WorldStaticData& data = getWorldData(world);
    if (data.getUnlockCost() == 0 || hasBoughtBuyAllUpgrade) return true;
    return store().getInt("world." + data.getBaseSceneName() + ".ispurchased", 0) == 1;
}

void GameController::buyWorld(int world) {
    if (world < 0 || world >= getWorldCount()) {
        engine::Log::error("Trying to buy world " + std::to_string(world) + ", which does not exist");
        return;
    }
    if (isWorldUnlocked(world)) {
        engine::Log::error("World already unlocked");
        return;
    }
    const WorldStaticData& data = getWorldData(world);
    const int cost = data.getUnlockCost();
    // A balance equal to the cost is enough and leaves 0 coins.
    if (playerAccountBalance < cost) {
        engine::Log::error("Trying to buy world, but not enough cash");
        return;
    }
    // Without a name, all such worlds would share one purchase key, and buying one would open the
    // others.
    if (data.getBaseSceneName().empty()) {
        engine::Log::error("Trying to buy world, but scene name is not set...cannot save with empty name!");
        return;
    }
    // The purchase is stored before the coins are taken, so a run that ends in between does not
    // leave the player charged without the world.
    store().setInt("world." + data.getBaseSceneName() + ".ispurchased", 1);
    FlurryAnalytics::LogEventWithAParameter("Purchase Levels", "Id", data.worldName);
    subtractFromPlayerAccountBalance(cost);
}

bool GameController::isLevelUnlocked(int world, int level) const {
    if (allLevelsUnlocked()) return true;
    if (!isValidLevel(world, level)) return false;
    // Only a warning: the answer below depends on the level alone, so callers must ask
    // isWorldUnlocked separately.
    if (developmentBuild() && !isWorldUnlocked(world)) {
        engine::Log::warning(
            "Asking whether a level is unlocked, but the world it is in is not unlocked yet, so the "
            "call is in principle redundant, and may even be wrong!");
    }
    const LevelStaticData& data = getLevelData(world, level);
    switch (data.type) {
        case LevelType::UnlockedByPlayerLevel:
            // Depends on XP alone; medals in the levels before it play no part.
            return allBonusLevelsUnlocked() || getPlayerLevel() >= data.unlockLevel;
        case LevelType::Normal:
            // The first level is open from the start. Each later one needs some medal in the level
            // before it, so level 3 opens once level 2 has one.
            return level == 0 || getBestMedalForLevel(world, level - 1) != Medal::None;
    }
    // Reached only by a type without a case above, which then counts as locked.
    engine::Log::error("Unhandled leveltype " + std::string(levelTypeName(data.type)));
    return false;
}

bool GameController::isNextLevelUnlocked() const {
    // Stays within the current world: in a world of 10 levels, level 9 is the last and the answer
    // is false, even if the following world is open.
    if (currentLevel + 1 < getLevelCount(currentWorld)) {
        return isLevelUnlocked(currentWorld, currentLevel + 1);
    }
    return false;
}

}  // namespace game
