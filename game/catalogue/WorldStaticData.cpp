/*
 * Answers questions about one world: its price, its levels by index, and a level's scene and save
 * key. The save key is built from the chosen scene, so the two agree.
 */
#include "game/catalogue/WorldStaticData.h"

#include "game/DevelopmentSwitches.h"

#include "engine/Log.h"

#include <utility>

namespace game {

WorldStaticData::WorldStaticData(std::string worldName_, std::string sceneName_, WorldType type_,
                                 int unlockCost_, int unlockLevel_,
                                 TrophyReferenceId completionTrophy_, WorldTheme theme_)
    : worldName(std::move(worldName_)),
      sceneName(std::move(sceneName_)),
      type(type_),
      unlockCost(unlockCost_),
      unlockLevel(unlockLevel_),
      completionTrophy(completionTrophy_),
      theme(theme_) {}

const WorldStaticData& WorldStaticData::placeholder() {
    static const WorldStaticData none("", "", WorldType::Normal, 0, 0, TrophyReferenceId::CompleteLeisure1,
                                      WorldTheme::Undefined);
    return none;
}

void WorldStaticData::addLevel(LevelStaticData level) { levels.push_back(std::move(level)); }

// With cheapItems() on, a cost of 50 becomes 1, while 0 and 1 stay as they are.
int WorldStaticData::getUnlockCost() const {
    if (cheapItems() && unlockCost > 1) return 1;
    return unlockCost;
}

// The sign is tested before the cast, which would turn -1 into a huge index.
const LevelStaticData& WorldStaticData::getLevelData(int level) const {
    if (level >= 0 && level < getLevelCount()) return levels[static_cast<std::size_t>(level)];
    engine::Log::error("The world \"" + worldName + "\" has no level " + std::to_string(level) +
                       "; an empty level stands in");
    return LevelStaticData::placeholder();
}

// The result refers into the level or this world, so it lasts no longer than its owner.
const std::string& WorldStaticData::getSceneNameOf(const LevelStaticData& level) const {
    const std::optional<std::string>& own = level.getSceneName();
    return own && !own->empty() ? *own : sceneName;
}

// Scene "Harbour" and root object "Dock" give "lvl.Harbour.Dock"; with the level's own scene
// "Cave" it is "lvl.Cave.Dock".
std::string WorldStaticData::getLevelSaveKeyPrefix(const LevelStaticData& level) const {
    return "lvl." + getSceneNameOf(level) + "." + level.sceneLevelRootObjectName;
}

}  // namespace game
