#include "game/catalogue/WorldStaticData.h"

#include "game/DevelopmentSwitches.h"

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

void WorldStaticData::addLevel(LevelStaticData level) { levels.push_back(std::move(level)); }

int WorldStaticData::getUnlockCost() const {
    if (cheapItems() && unlockCost > 1) return 1;
    return unlockCost;
}

const LevelStaticData& WorldStaticData::getLevelData(int level) const {
    return levels.at(static_cast<std::size_t>(level));
}

}  // namespace game
