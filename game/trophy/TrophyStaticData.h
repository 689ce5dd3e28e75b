#pragma once

#include "game/trophy/TrophyReferenceId.h"

#include "engine/Asset.h"

#include <string>

namespace game {

// One trophy of the catalogue.
struct TrophyStaticData {
    std::string name;
    TrophyReferenceId id = TrophyReferenceId::SpeedFast;
    std::string specialText;
    std::string description;
    engine::TextureAsset texture;
    int progressToUnlockAt = 0;  // target of a counting trophy
};

}  // namespace game
