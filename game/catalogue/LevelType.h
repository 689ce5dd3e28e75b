#pragma once

#include "engine/EnumNames.h"

#include <cstdint>
#include <string_view>

namespace game {

ENGINE_ENUM(LevelType, std::int32_t,
    (Normal)                 // opens once the previous level of its world has a medal
    (UnlockedByPlayerLevel)  // opens once the player level reaches the level's unlockLevel
)

// "?" for a value outside the enumeration.
std::string_view levelTypeName(LevelType type);

}  // namespace game
