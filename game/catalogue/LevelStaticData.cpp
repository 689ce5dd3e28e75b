/*
 * Builds the records that hold one level's names, star thresholds and unlock settings. Neither
 * constructor checks its values; the catalogue reader does that once the whole file is read.
 */
#include "game/catalogue/LevelStaticData.h"

#include <utility>

namespace game {

// Fields not set here keep their initialisers from the header, so type is Normal and sceneName
// holds nothing.
LevelStaticData::LevelStaticData(std::string levelName_, std::string sceneLevelRootObjectName_,
                                 int starsForBronze_, int starsForSilver_, int starsForGold_)
    : levelName(std::move(levelName_)),
      sceneLevelRootObjectName(std::move(sceneLevelRootObjectName_)),
      starsForBronze(starsForBronze_),
      starsForSilver(starsForSilver_),
      starsForGold(starsForGold_) {}

LevelStaticData::LevelStaticData(std::string levelName_, std::string sceneLevelRootObjectName_,
                                 int starsForBronze_, int starsForSilver_, int starsForGold_,
                                 LevelType type_, int unlockLevel_,
                                 std::optional<std::string> overrideSceneName,
                                 VoliskReferenceId unlocksVolisk_, WorldTheme worldThemeOverride_)
    : levelName(std::move(levelName_)),
      sceneLevelRootObjectName(std::move(sceneLevelRootObjectName_)),
      starsForBronze(starsForBronze_),
      starsForSilver(starsForSilver_),
      starsForGold(starsForGold_),
      type(type_),
      unlockLevel(unlockLevel_),
      sceneName(std::move(overrideSceneName)),
      unlocksVolisk(unlocksVolisk_),
      worldThemeOverride(worldThemeOverride_) {}

// Built on the first call and shared from then on, so the returned reference outlives the call.
const LevelStaticData& LevelStaticData::placeholder() {
    static const LevelStaticData none("", "", 0, 0, 0);
    return none;
}

}  // namespace game
