#pragma once

#include "game/catalogue/LevelStaticData.h"
#include "game/catalogue/WorldTheme.h"
#include "game/catalogue/WorldType.h"
#include "game/trophy/TrophyReferenceId.h"

#include <string>
#include <vector>

namespace game {

// One world of the catalogue with its levels in play order.
class WorldStaticData {
public:
    WorldStaticData(std::string worldName, std::string sceneName, WorldType type, int unlockCost,
                    int unlockLevel, TrophyReferenceId completionTrophy, WorldTheme theme);

    // What a look-up outside the catalogue gets: no name, no scene, no levels, free, Normal.
    static const WorldStaticData& placeholder();

    void addLevel(LevelStaticData level);
    const std::string& getBaseSceneName() const { return sceneName; }
    int getLevelCount() const { return static_cast<int>(levels.size()); }
    int getUnlockCost() const;
    // A level outside the world is logged and answers LevelStaticData::placeholder().
    const LevelStaticData& getLevelData(int level) const;

    // The scene a level of this world is played in: its own, else the world's base scene.
    const std::string& getSceneNameOf(const LevelStaticData& level) const;
    // "lvl." + that scene + "." + the level's root object name: the start of the level's saved keys.
    std::string getLevelSaveKeyPrefix(const LevelStaticData& level) const;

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
