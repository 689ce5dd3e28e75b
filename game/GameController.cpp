/*
 * Holds the run's current world and level, answers questions about the world catalogue and starts
 * scene changes. One lazily built instance reads the catalogue in init; world and level numbers
 * are zero-based indexes into it. Look-ups with a bad index log an error and answer with a
 * placeholder, while calls that would move the player refuse and leave the current level as it
 * was. Scene changes go through the "loading" scene, with the real target kept in sceneToLoad
 * until it is asked for.
 */
#include "game/GameController.h"

#include "game/DevelopmentSwitches.h"
#include "game/GamePlatform.h"
#include "game/catalogue/WorldCatalogue.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <cmath>

namespace game {

namespace {

// A function-local static is built on first use, so the slot is ready even for a call made during
// static initialisation.
std::unique_ptr<GameController>& instanceSlot() {
    static std::unique_ptr<GameController> instance;
    return instance;
}

// The run's worlds, from the data folder of the engine the game runs in. Without them the game
// still starts: every world and level look-up is logged and answers the placeholders.
std::vector<WorldStaticData> readWorldCatalogue() {
    // Running without an engine is allowed here and merely leaves the catalogue empty.
    const engine::Engine* engine = engine::Engine::currentOrNull();
    if (!engine) {
        engine::Log::error(std::string("No engine runs to read ") + WORLD_CATALOGUE_FILE +
                           " from: the game has no worlds");
        return {};
    }
    std::optional<std::vector<WorldStaticData>> worlds = loadWorldCatalogue(engine->dataFolder());
    if (!worlds) {
        engine::Log::error(std::string(WORLD_CATALOGUE_FILE) + " refused: the game has no worlds");
        return {};
    }
    // The move hands over the vector inside the optional; returning *worlds alone would copy every
    // world.
    return std::move(*worlds);
}

}  // namespace

GameController::GameController() {
    // -1 stands for no world menu, the same value didShowMainMenu puts back.
    worldMenuToShowInMainMenu = -1;
    friendCodeStatus = VarStatus::NotSet;
    friendCodeEnteredStatus = VarStatus::NotSet;
}

// The object is put in the slot before init runs, so a getInstance call made during init finds it
// instead of building a second one and recursing. Such a caller sees a controller that is only
// partly set up.
GameController& GameController::getInstance() {
    std::unique_ptr<GameController>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new GameController());
        slot->init();
    }
    return *slot;
}

// References obtained from getInstance dangle after this; the next getInstance call builds a new
// controller and reads the catalogue again.
void GameController::destroyInstance() { instanceSlot().reset(); }

void GameController::init() {
    slowDevice = editorIsSlowDevice();
    worldStaticDataArray = readWorldCatalogue();
    reloadCachedSavedData();
    if (developmentBuild()) checkXPCurve();
}

// Checks that the two XP functions agree: each XP value must lie at or above the need of its level
// and below that of the next. If level 3 needed 100 and level 4 needed 180, then 100 to 179 must
// all give level 3. The first mismatch is logged and ends the check, so a broken curve does not
// flood the log.
void GameController::checkXPCurve() const {
    for (int xp = 0; xp <= 9999; ++xp) {
        const int level = getLevelForXP(xp);
        if (!(getXPNeededForPlayerLevel(level) <= xp && xp < getXPNeededForPlayerLevel(level + 1))) {
            engine::Log::error("Something appears to be wrong with level/xp calculations. XP: " +
                               std::to_string(xp) + "  level: " + std::to_string(level));
            return;
        }
    }
}

engine::SettingsStore& GameController::store() { return engine::SettingsStore::current(); }

// --- Transient state and scene flow --------------------------------------------------------------

void GameController::setCurrentWorldAndLevel(int world, int level) {
    if (!isValidLevel(world, level)) {
        engine::Log::error("There is no level " + std::to_string(level) + " in world " + std::to_string(world) +
                           "; the current level stays level " + std::to_string(currentLevel) + " of world " +
                           std::to_string(currentWorld));
        return;
    }
    currentWorld = world;
    currentLevel = level;
}

std::string GameController::getCurrentLevelRootObjectName() const {
    return getLevelData(currentWorld, currentLevel).sceneLevelRootObjectName;
}

// The target scene must be stored before the request, since "loading" is the scene asked for and
// the target is known only through getSceneToLoad.
void GameController::loadSceneWithLoadScreen(const std::string& scene) {
    getInstance().sceneToLoad = scene;
    GamePlatform::requestSceneLoad("loading");
}

std::string GameController::getSceneToLoad() { return getInstance().sceneToLoad; }

// Both values wait here for the main menu scene and last until didShowMainMenu clears them, so a
// later visit does not open the shop or world menu again.
void GameController::loadMainMenu(bool showShop, int worldMenu) {
    showShopInMainMenu = showShop;
    worldMenuToShowInMainMenu = worldMenu;
    loadSceneWithLoadScreen("mainmenu");
}

void GameController::didShowMainMenu() {
    showShopInMainMenu = false;
    worldMenuToShowInMainMenu = -1;
}

// The check comes before any change, so a refused call leaves both the current level and the
// pending scene alone.
void GameController::loadLevel(int world, int level) {
    if (!isValidLevel(world, level)) {
        engine::Log::error("There is no level " + std::to_string(level) + " in world " +
                           std::to_string(world) + "; nothing is loaded");
        return;
    }
    currentWorld = world;
    currentLevel = level;
    loadSceneWithLoadScreen(getSceneNameForLevel(world, level));
}

// An invalid level gives an empty name after one logged error.
std::string GameController::getSceneNameForLevel(int world, int level) const {
    if (!isValidLevel(world, level)) {
        logNoSuchLevel(world, level);
        return {};
    }
    const WorldStaticData& data = getWorldData(world);
    return data.getSceneNameOf(data.getLevelData(level));
}

// The level count excludes the index itself: in a world of 10 levels, level 8 goes on to 9, and
// from level 9 the search for another world begins.
void GameController::loadNextLevel() {
    int level = currentLevel + 1;
    int world = currentWorld;
    if (level < getLevelCount(world)) {
        loadLevel(world, level);
        return;
    }
    // Past the last level of a world play goes on in the next Normal world; Bonus worlds are
    // skipped, and when none follows there is nothing to load.
    level = 0;
    while (true) {
        // Testing before the increment keeps world inside the catalogue. With world 1 a Bonus
        // world and world 2 Normal, the end of world 0 leads to level 0 of world 2. The search
        // uses a local copy, so currentWorld is unchanged if it fails.
        if (world >= getWorldCount() - 1) {
            engine::Log::error("GameController.loadNextLevel(): there is no world after world " +
                               std::to_string(currentWorld) + " to go on in");
            return;
        }
        ++world;
        if (getWorldData(world).type == WorldType::Normal) break;
    }
    loadLevel(world, level);
}

void GameController::reloadCurrentLevel() {
    engine::Log::info("GameController.reloadCurrentLevel() current is " + std::to_string(currentLevel));
    loadLevel(currentWorld, currentLevel);
}

// Makes the level now running the current one without loading anything. Scene and root object must
// both match, as several levels may share a scene; the first match in catalogue order wins.
bool GameController::setRunningDebugLevel(const std::string& sceneName, const std::string& levelName) {
    for (int world = 0; world < getWorldCount(); ++world) {
        for (int level = 0; level < getLevelCount(world); ++level) {
            if (getSceneNameForLevel(world, level) == sceneName &&
                getLevelData(world, level).sceneLevelRootObjectName == levelName) {
                currentWorld = world;
                currentLevel = level;
                return true;
            }
        }
    }
    engine::Log::warning("Unable to find level '" + levelName +
                         "' in level-data. Please add it to GameController");
    return false;
}

// --- World and level catalogue -------------------------------------------------------------------

bool GameController::isValidLevel(int world, int level) const {
    // The order matters: the world index is proved in range before it is used to reach into the
    // array, and short-circuiting skips that access otherwise.
    return world >= 0 && world < getWorldCount() && level >= 0 &&
           level < worldStaticDataArray[static_cast<std::size_t>(world)].getLevelCount();
}

void GameController::logNoSuchLevel(int world, int level) {
    engine::Log::error("There is no level " + std::to_string(level) + " in world " + std::to_string(world) +
                       "; an empty level stands in");
}

// The result is a reference into the catalogue or to the placeholder, so callers need no null
// check, but must not take an answer as proof that the world exists.
const WorldStaticData& GameController::getWorldData(int world) const {
    if (world >= 0 && world < getWorldCount()) return worldStaticDataArray[static_cast<std::size_t>(world)];
    engine::Log::error("There is no world " + std::to_string(world) + " (the catalogue has " +
                       std::to_string(getWorldCount()) + "); an empty world stands in");
    return WorldStaticData::placeholder();
}

const LevelStaticData& GameController::getLevelData(int world, int level) const {
    if (!isValidLevel(world, level)) {
        logNoSuchLevel(world, level);
        return LevelStaticData::placeholder();
    }
    return worldStaticDataArray[static_cast<std::size_t>(world)].levels[static_cast<std::size_t>(level)];
}

int GameController::getLevelCount(int world) const { return getWorldData(world).getLevelCount(); }

// Bonus worlds count too, as the sum runs over the whole catalogue.
int GameController::getTotalLevelCount() const {
    int total = 0;
    for (const WorldStaticData& world : worldStaticDataArray) total += world.getLevelCount();
    return total;
}

std::string GameController::getWorldName(int world) const { return getWorldData(world).worldName; }

WorldType GameController::getCurrentWorldType() const { return getWorldData(currentWorld).type; }

WorldTheme GameController::getWorldTheme(int world, int level) const {
    // Checking here first gives one log line for a bad level; the two look-ups below could
    // otherwise each report it.
    if (!isValidLevel(world, level)) {
        logNoSuchLevel(world, level);
        return WorldTheme::Undefined;
    }
    const WorldTheme own = getLevelData(world, level).worldThemeOverride;
    // Undefined in the level means "no override", so the world's theme applies.
    return own != WorldTheme::Undefined ? own : getWorldData(world).theme;
}

int GameController::getWorldUnlockCost(int world) const {
    const WorldStaticData& data = getWorldData(world);
    if (developmentBuild() && data.type != WorldType::Normal) {
        engine::Log::warning("Querying unlock cost for a non-normal world. Please check this is intended");
    }
    return data.getUnlockCost();
}

// With cheap items on, a requirement above 1 drops to 1, while 1 and lower stay as they are: 12
// becomes 1, 0 stays 0.
int GameController::getWorldUnlockLevel(int world) const {
    const int level = getWorldData(world).unlockLevel;
    if (cheapItems() && level > 1) return 1;
    return level;
}

TrophyReferenceId GameController::getCurrentWorldCompleteTrophy() const {
    return getWorldData(currentWorld).completionTrophy;
}

std::string GameController::getLevelName(int world, int level) const {
    return getLevelData(world, level).levelName;
}

VoliskReferenceId GameController::getUnlockedVoliskRefIdForCurrentLevel() const {
    return getLevelData(currentWorld, currentLevel).unlocksVolisk;
}

bool GameController::getLevelIsUnlockedByPlayerLevel(int world, int level) const {
    return getLevelData(world, level).type == LevelType::UnlockedByPlayerLevel;
}

// The type mismatch is only reported, and only in development builds; the stored unlockLevel is
// returned either way.
int GameController::getLevelPlayerLevelRequirement(int world, int level) const {
    const LevelStaticData& data = getLevelData(world, level);
    if (developmentBuild() && data.type != LevelType::UnlockedByPlayerLevel) {
        engine::Log::error(
            "Asking about unlock playerlevel for a level, which is not unlocked by playerlevel");
    }
    return data.unlockLevel;
}

// Returns the first Bonus world, in catalogue order, holding a level with exactly this
// requirement, or -1 when none does. A player level beyond a requirement does not match it.
int GameController::getBonusWorldWithLevelWithUnlockLevel(int playerLevel) const {
    for (int world = 0; world < getWorldCount(); ++world) {
        if (getWorldData(world).type != WorldType::Bonus) continue;
        for (int level = 0; level < getLevelCount(world); ++level) {
            if (getLevelPlayerLevelRequirement(world, level) == playerLevel) return world;
        }
    }
    return -1;
}

// Levels count from 0, so in a world of 10 levels index 9 is the last: 9 + 1 >= 10.
bool GameController::isCurrentLevelLastInWorld() const {
    return currentLevel + 1 >= getLevelCount(currentWorld);
}

Medal GameController::getMedalForCurrentLevel(int stars) const {
    const LevelStaticData& data = getLevelData(currentWorld, currentLevel);
    // The highest medal is tested first because a count that reaches gold normally passes the
    // lower limits too. With limits of 10, 20 and 30, 25 stars miss gold and earn silver.
    if (stars >= data.starsForGold) return Medal::Gold;
    if (stars >= data.starsForSilver) return Medal::Silver;
    if (stars >= data.starsForBronze) return Medal::Bronze;
    return Medal::None;
}

int GameController::getStarsRequiredForMedal(Medal medal) const {
    const LevelStaticData& data = getLevelData(currentWorld, currentLevel);
    switch (medal) {
        case Medal::Bronze: return data.starsForBronze;
        case Medal::Silver: return data.starsForSilver;
        case Medal::Gold: return data.starsForGold;
        // Medal::None needs no stars, so it leaves the switch for the 0 below.
        case Medal::None: break;
    }
    return 0;
}

}  // namespace game
