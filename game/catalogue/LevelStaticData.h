#pragma once

#include "game/catalogue/LevelType.h"
#include "game/catalogue/WorldTheme.h"
#include "game/volisk/VoliskReferenceId.h"

#include <optional>
#include <string>

namespace game {

// One level of the catalogue.
class LevelStaticData {
public:
    LevelStaticData(std::string levelName, std::string sceneLevelRootObjectName, int starsForBronze,
                    int starsForSilver, int starsForGold);
    LevelStaticData(std::string levelName, std::string sceneLevelRootObjectName, int starsForBronze,
                    int starsForSilver, int starsForGold, LevelType type, int unlockLevel,
                    std::optional<std::string> overrideSceneName, VoliskReferenceId unlocksVolisk,
                    WorldTheme worldThemeOverride);

    // What a look-up outside the catalogue gets: no name, no scene, all thresholds 0, Normal, no
    // disc, theme Undefined.
    static const LevelStaticData& placeholder();

    // The level's own scene; none when it is played in its world's base scene.
    const std::optional<std::string>& getSceneName() const { return sceneName; }

    std::string levelName;
    std::string sceneLevelRootObjectName;
    int starsForBronze = 0;
    int starsForSilver = 0;
    int starsForGold = 0;
    LevelType type = LevelType::Normal;
    int unlockLevel = 0;
    std::optional<std::string> sceneName;
    VoliskReferenceId unlocksVolisk = VoliskReferenceId::None;
    WorldTheme worldThemeOverride = WorldTheme::Undefined;
};

}  // namespace game
