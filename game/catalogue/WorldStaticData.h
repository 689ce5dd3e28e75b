#pragma once

#include "game/catalogue/LevelStaticData.h"
#include "game/catalogue/WorldTheme.h"
#include "game/catalogue/WorldType.h"
#include "game/trophy/TrophyReferenceId.h"

#include <string>
#include <vector>

namespace game {

// One world of the built-in catalogue with its levels in play order.
class WorldStaticData {
public:
    WorldStaticData(std::string worldName, std::string sceneName, WorldType type, int unlockCost,
                    int unlockLevel, TrophyReferenceId completionTrophy, WorldTheme theme);

    void addLevel(LevelStaticData level);
    const std::string& getBaseSceneName() const { return sceneName; }
    int getLevelCount() const { return static_cast<int>(levels.size()); }
    int getUnlockCost() const;
    const LevelStaticData& getLevelData(int level) const;

    std::string worldName;
    std::string sceneName;
    WorldType type = WorldType::Normal;
    int unlockCost = 0;
    int unlockLevel = 0;
    TrophyReferenceId completionTrophy = TrophyReferenceId::CompleteLeisure1;
    WorldTheme theme = WorldTheme::Undefined;
    std::vector<LevelStaticData> levels;
};

}  // namespace game
