#pragma once

#include "game/volisk/VoliskReferenceId.h"

#include <string>

namespace game {

// One disc of the catalogue.
struct VoliskDataEntry {
    std::string name;  // display name, also the name of the disc's scene objects
    VoliskReferenceId id = VoliskReferenceId::None;
    std::string specialText;
    std::string description;
    int priceCategory = 0;  // index into the price and required-level tables
    std::string textureName;
    bool isNew = false;
};

}  // namespace game
