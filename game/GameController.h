#pragma once

#include "game/catalogue/LevelStaticData.h"
#include "game/catalogue/Medal.h"
#include "game/catalogue/WorldStaticData.h"
#include "game/catalogue/WorldTheme.h"
#include "game/catalogue/WorldType.h"
#include "game/progress/ControlScheme.h"
#include "game/progress/VarStatus.h"
#include "game/trophy/TrophyReferenceId.h"
#include "game/volisk/VoliskReferenceId.h"
#include "game/volisk/VolisksForTrophyRoomData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace game {

class VoliskData;
class TrophyData;
class UpgradeData;

// The one progression object of the run: the world catalogue, the player's progress in the
// settings store (written the moment it changes, one key per fact), the disc, trophy and upgrade
// rules, the engagement rules and every change of scene. Created on first use, never destroyed.
//
// A request that cannot be granted (too few coins, already bought, an index outside the
// catalogue) is logged as an error and changes nothing; so is setting a current world and level
// that the catalogue does not have, which keeps every getCurrent...() answerable. A look-up
// outside the catalogue is logged and answers a stand-in: WorldStaticData::placeholder() and
// LevelStaticData::placeholder() (no names, no scene, no levels, thresholds 0), an empty scene
// name or save key prefix, and theme Undefined.
class GameController {
public:
    static constexpr int DAILY_REWARD_AMOUNT = 25;
    static constexpr int DAYS_TO_SHOW_NEW_ITEM_OVERLAYS_IN_SHOP = 7;
    static constexpr int FRIENDCODE_BONUS = 250;
    static constexpr int AD_CONTROL_DONT_SHOW_ADS = 0;
    static constexpr int AD_CONTROL_SHOW_ADS_WITH_HIDE_BUTTON = 1;
    static constexpr int AD_CONTROL_SHOW_ADS = 2;
    static constexpr int AD_CONTROL_MENU_FULLSCREEN_CHARTBOOST = 3;
    static constexpr int AD_CONTROL_MENU_FULLSCREEN_TAPJOY = 4;
    static constexpr int AD_CONTROL_MENU_PLAYHAVEN = 5;
    static constexpr int AD_CONTROL_DEFAULT = AD_CONTROL_MENU_FULLSCREEN_CHARTBOOST;

    static GameController& getInstance();
    // Ends the run's controller so that the next getInstance starts over as a new run would
    // (tests, and the program when it shuts down).
    static void destroyInstance();

    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // --- Transient state and scene flow ---------------------------------------------------------

    void setCurrentWorldAndLevel(int world, int level);
    int getCurrentWorld() const { return currentWorld; }
    int getCurrentLevel() const { return currentLevel; }
    std::string getCurrentLevelRootObjectName() const;
    bool isSlowDevice() const { return slowDevice; }
    // The device class is decided at start-up; tests try both.
    void setSlowDevice(bool slow) { slowDevice = slow; }

    static void loadSceneWithLoadScreen(const std::string& scene);
    static std::string getSceneToLoad();
    void loadMainMenu(bool showShop, int worldMenu);
    void loadMainMenu() { loadMainMenu(false, -1); }
    void loadMainMenuAndGoToWorld(int worldMenuToShow) { loadMainMenu(false, worldMenuToShow); }
    void loadMainMenuAndGoToShop() { loadMainMenu(true, -1); }
    bool shouldMainMenuGoToShop() const { return showShopInMainMenu; }
    bool shouldMainMenuGoToWorld() const { return worldMenuToShowInMainMenu >= 0; }
    int getMainMenuWorldMenu() const { return worldMenuToShowInMainMenu; }
    void didShowMainMenu();
    void startGame() { loadLevel(currentWorld, currentLevel); }
    void loadLevel(int world, int level);
    std::string getSceneNameForLevel(int world, int level) const;
    void loadNextLevel();
    void reloadCurrentLevel();
    // False (with a warning) when the catalogue has no such level; the choice then stays as it was.
    bool setRunningDebugLevel(const std::string& sceneName, const std::string& levelName);

    // --- World and level catalogue --------------------------------------------------------------

    const WorldStaticData& getWorldData(int world) const;
    const LevelStaticData& getLevelData(int world, int level) const;
    int getWorldCount() const { return static_cast<int>(worldStaticDataArray.size()); }
    int getLevelCount(int world) const;
    int getTotalLevelCount() const;
    std::string getWorldName(int world) const;
    std::string getCurrentWorldName() const { return getWorldName(currentWorld); }
    WorldType getCurrentWorldType() const;
    bool isCurrentWorldABonusWorld() const { return getCurrentWorldType() == WorldType::Bonus; }
    WorldTheme getWorldTheme(int world, int level) const;
    WorldTheme getCurrentWorldTheme() const { return getWorldTheme(currentWorld, currentLevel); }
    int getWorldUnlockCost(int world) const;
    int getWorldUnlockLevel(int world) const;
    TrophyReferenceId getCurrentWorldCompleteTrophy() const;
    std::string getLevelName(int world, int level) const;
    std::string getCurrentLevelName() const { return getLevelName(currentWorld, currentLevel); }
    VoliskReferenceId getUnlockedVoliskRefIdForCurrentLevel() const;
    bool getLevelIsUnlockedByPlayerLevel(int world, int level) const;
    int getLevelPlayerLevelRequirement(int world, int level) const;
    int getBonusWorldWithLevelWithUnlockLevel(int playerLevel) const;
    bool isCurrentLevelLastInWorld() const;
    Medal getMedalForCurrentLevel(int currentStarsInLevel) const;
    int getStarsRequiredForMedal(Medal medal) const;

    // --- Options ---------------------------------------------------------------------------------

    bool isSoundOn() const { return optionSoundOn; }
    void toggleSound();
    // Any stored value other than Tilt steers by tapping.
    ControlScheme getControlScheme() const;
    void toggleControlScheme();
    // Stores the player's choice of steering as the pause menu's toggle does; the controller
    // reads it when it is created (the desktop program's --controls sets it before the start).
    static void storeControlScheme(ControlScheme scheme);

    // --- XP, coins, play time ------------------------------------------------------------------

    static int getXPNeededForPlayerLevel(int level);
    static int getLevelForXP(int xp);
    int getPlayerXP() const { return playerXP; }
    int getPlayerLevel() const { return getLevelForXP(playerXP); }
    // True when the player level rose.
    bool addToPlayerXP(int amount);

    int getPlayerAccountBalance() const { return playerAccountBalance; }
    int addToPlayerAccountBalance(int amount);
    int subtractFromPlayerAccountBalance(int amount);

    float getTotalPlayTime() const { return totalPlayTime; }
    float addToTotalPlayTime(float time);

    // --- Medals and unlocking -------------------------------------------------------------------

    std::string getLevelDataPrefix(int world, int level) const;
    Medal getBestMedalForLevel(int world, int level) const;
    Medal getBestMedalForCurrentLevel() const { return getBestMedalForLevel(currentWorld, currentLevel); }
    void setBestMedalForLevel(int world, int level, Medal medal);
    void setBestMedalForCurrentLevel(Medal medal) { setBestMedalForLevel(currentWorld, currentLevel, medal); }
    bool hasGoldInAllLevelsForTheme(WorldTheme worldTheme) const;
    bool hasMedalInAllLevelsInCurrentWorld() const;

    bool isWorldUnlocked(int world) const;
    void buyWorld(int world);
    bool isLevelUnlocked(int world, int level) const;
    bool isNextLevelUnlocked() const;

    bool isFirstTimeTheGameIsRun() const { return firstTimeTheGameIsRun; }
    void clearAllSavedData();
    void reloadCachedSavedData();

    // --- Discs -----------------------------------------------------------------------------------

    void setCurrentVolisk(const VoliskData& voliskData, int voliskIndex);
    void loadLastUsedVolisk(const VoliskData& voliskData);
    int getCurrentVolisk() const { return currentVolisk; }
    bool isVoliskUnlocked(const VoliskData& voliskData, int voliskIndex) const;
    bool isVoliskPurchasable(const VoliskData& voliskData, int voliskIndex) const;
    std::vector<int> getUnlockedVoliskIndexes(const VoliskData& voliskData) const;
    int getPurchasableVoliskCount(const VoliskData& voliskData) const;
    std::vector<int> getPurchasableVoliskIndexes(const VoliskData& voliskData) const;
    VolisksForTrophyRoomData getVolisksForTrophyRoom(const VoliskData& voliskData) const;
    VolisksForTrophyRoomData& getVolisksForTrophyRoom(const VoliskData& voliskData,
                                                      VolisksForTrophyRoomData& returnData) const;
    bool unlockVolisk(const VoliskData& voliskData, int voliskIndex);
    void buyVolisk(const VoliskData& voliskData, int voliskIndex);
    int getNewVolisksForLevelSelect(const VoliskData& voliskData);
    int getNewVoliskCountForTrophyRoom(const VoliskData& voliskData);
    int initNewVoliskCounts(const VoliskData& voliskData);
    void resetNewVolisksForLevelSelect();
    void resetNewVoliskCountForTrophyRoom();

    // --- Trophies --------------------------------------------------------------------------------

    bool unlockTrophy(const TrophyData& trophyData, int trophyIndex);
    bool addToTrophyProgress(const TrophyData& trophyData, int trophyIndex, int progressToAdd);
    void resetTrophyProgress(const TrophyData& trophyData, int trophyIndex);
    bool isTrophyUnlocked(const TrophyData& trophyData, int trophyIndex) const;
    int getTrophyProgress(const TrophyData& trophyData, int trophyIndex) const;
    int getNewTrophyCountForTrophyRoom() const;
    void resetNewTrophyCountForTrophyRoom();
    void syncTrophiesToGameCenterIfNeeded(const TrophyData& trophyData);
    bool shouldCheckForGoldInAllTrophyBug() const;
    void didCheckForGoldInAllTrophyBug();

    // --- Upgrades --------------------------------------------------------------------------------

    int getUpgradeCurrentLevel(const UpgradeData& upgradeData, int upgradeIndex) const;
    void buyUpgrade(const UpgradeData& upgradeData, int upgradeIndex, const VoliskData& voliskData);
    bool hasBoughtBuyAll() const { return hasBoughtBuyAllUpgrade; }

    // --- Engagement ------------------------------------------------------------------------------

    int awardDailyRewardCoins();
    bool shouldShowWelcomeMessage() const { return !hasShownWelcomeMessageForThisVersion; }
    void didShowWelcomeMessage();
    bool shouldShowReviewRequest() const;
    void disableReviewRequestForToday();
    void disableReviewRequestForCurrentVersion();
    void disableReviewRequestForAllEternity();
    bool hasShownPopupWithId(const std::string& id) const;
    void didShowPopupWithId(const std::string& id);
    bool shouldShowNewItemOverlaysInShop() const;
    bool mayShowNewItemsInShopPopup() const { return !hasShownNewItemsInShopPopup; }
    void didShowNewItemsInShopPopup() { hasShownNewItemsInShopPopup = true; }
    bool shouldShowTutorial() const { return currentWorld == 0 && currentLevel == 0; }
    bool shouldShowChartBoost() const { return false; }
    bool enableHideAdsButton() const { return appAddControl == AD_CONTROL_SHOW_ADS_WITH_HIDE_BUTTON; }
    int getDaysSinceCurrentVersionWasFirstRun() const { return daysSinceCurrentVersionWasFirstRun; }
    int getAppAdControl() const { return appAddControl; }

    const std::optional<std::string>& getFriendCode() const { return friendCode; }
    VarStatus getFriendCodeStatus() const { return friendCodeStatus; }
    VarStatus getFriendCodeEnteredStatus() const { return friendCodeEnteredStatus; }
    int getFriendCodeEnteredErrorCode() const { return friendCodeEnteredErrorCode; }
    bool isFriendCodeUsed() const { return friendCodeEnteredStatus == VarStatus::OK; }
    int getCoinsAddedByFriendReferences() const { return coinsAddedByFriendReferences; }
    int getCoinsAddedByEnterFriendCode() const { return coinsAddedByEnterFriendCode; }
    void resetCoinsAddedByFriendReferences() { coinsAddedByFriendReferences = 0; }

    void onVoliskServerConnectRegisterStart();
    void onVoliskServerConnectRegisterSuccess(const std::string& code);
    void onVoliskServerConnectRegisterFailed();
    void onVoliskServerConnectFriendReferenceCountUpdate(int newRefCount);
    void onVoliskServerConnectFriendCodeEnteredStart();
    void onVoliskServerConnectFriendCodeEnteredFailed(int errorCode);
    void onVoliskServerConnectFriendCodeEntered();
    void onVoliskServerConnectAdControlUpdate(int result);

private:
    GameController();
    void init();
    void checkXPCurve() const;

    static engine::SettingsStore& store();
    // An int key whose sound values are lo..hi: anything else is logged and clamped.
    int readClampedInt(const std::string& key, int defaultValue, int lo, int hi) const;
    bool isValidLevel(int world, int level) const;
    static void logNoSuchLevel(int world, int level);
    std::string voliskPurchasedKey(const VoliskData& voliskData, int voliskIndex) const;
    std::string upgradeLevelKey(const UpgradeData& upgradeData, int upgradeIndex) const;
    int storedUpgradeLevel(const UpgradeData& upgradeData, int upgradeIndex) const;
    void storeNewVoliskCounts(int trophyRoom, int voliskSelect);
    static void applyMasterVolume(bool soundOn);

    std::vector<WorldStaticData> worldStaticDataArray;
    int currentWorld = 0;
    int currentLevel = 0;
    int currentVolisk = 0;
    std::string sceneToLoad;
    bool showShopInMainMenu = false;
    int worldMenuToShowInMainMenu = -1;
    bool slowDevice = false;

    bool optionSoundOn = false;
    int optionControlScheme = 0;  // kept as stored: values other than 0 or 1 stay untouched
    int playerXP = 0;
    int playerAccountBalance = 0;
    float totalPlayTime = 0.0f;
    bool hasBoughtBuyAllUpgrade = false;
    bool firstTimeTheGameIsRun = false;

    bool hasShownWelcomeMessageForThisVersion = false;
    int daysSinceCurrentVersionWasFirstRun = 0;
    bool hasShownNewItemsInShopPopup = false;
    std::optional<std::string> friendCode;
    VarStatus friendCodeStatus = VarStatus::NotSet;
    VarStatus friendCodeEnteredStatus = VarStatus::NotSet;
    int friendCodeEnteredErrorCode = 0;
    int friendCodeRefCount = 0;
    int coinsAddedByFriendReferences = 0;
    int coinsAddedByEnterFriendCode = 0;
    int appAddControl = AD_CONTROL_DEFAULT;
};

}  // namespace game
