#pragma once

#include "game/trophy/TrophyReferenceId.h"
#include "game/trophy/TrophyStaticData.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// The trophy catalogue: one entry per trophy, the entry at index i being trophy i. It sits on an
// object named "TrophyData" (Game Center looks it up by that name). When created it takes its
// content from the data file named by `catalogue`, if any, and refuses a broken catalogue.
class TrophyData : public engine::Component {
public:
    std::vector<TrophyStaticData> trophyData;
    std::vector<TrophyReferenceId> playTimeTrophies;
    std::vector<int> playTimeTrophySeconds;
    std::vector<float> voliskSpeedForTrophies;  // SpeedFast, SpeedFaster, SpeedFastest
    std::string catalogue;

    static void registerFields(engine::FieldList<TrophyData>& f);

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

protected:
    void awake() override;

private:
    const TrophyStaticData* entry(int index) const;
};

}  // namespace game
