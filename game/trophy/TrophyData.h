#pragma once

#include "game/trophy/TrophyReferenceId.h"
#include "game/trophy/TrophyStaticData.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// The trophy catalogue: one entry per trophy, the entry at index i being trophy i.
class TrophyData {
public:
    std::vector<TrophyStaticData> trophyData;
    std::vector<TrophyReferenceId> playTimeTrophies;
    std::vector<int> playTimeTrophySeconds;
    std::vector<float> voliskSpeedForTrophies;  // SpeedFast, SpeedFaster, SpeedFastest

    int getTrophyCount() const { return static_cast<int>(trophyData.size()); }
    bool isValidIndex(int index) const { return index >= 0 && index < getTrophyCount(); }

    std::string getTrophyName(int index) const;
    std::string getTrophySpecialText(int index) const;
    std::string getTrophyDescription(int index) const;
    engine::TextureAsset getTrophyTexture(int index) const;
    int getTrophyProgressToUnlockAt(int index) const;
    std::string getTrophySaveKey(int index) const;
    std::string getTrophyGameCenterIdentifier(int index) const;
    const std::vector<TrophyReferenceId>& getPlayTimeTrophyRefIds() const { return playTimeTrophies; }
    int getPlayTimeInSecondsForTrophy(TrophyReferenceId refId) const;
    float getVoliskSpeedSquaredForTrophy(int index) const;

    std::optional<std::string> findCatalogueError() const;
    // Logs the broken rule and empties the catalogue; true when it is sound.
    bool validateOrRefuse();

private:
    const TrophyStaticData* entry(int index) const;
};

}  // namespace game
