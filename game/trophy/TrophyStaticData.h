#pragma once

#include "game/trophy/TrophyReferenceId.h"

#include <string>

namespace game {

// One trophy of the catalogue.
struct TrophyStaticData {
    std::string name;
    TrophyReferenceId id = TrophyReferenceId::SpeedFast;
    std::string specialText;
    std::string description;
    std::string texture;         // resource path of the trophy's picture
    int progressToUnlockAt = 0;  // target of a counting trophy
};

}  // namespace game
