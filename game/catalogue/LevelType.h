#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class LevelType : std::int32_t {
    Normal = 0,                 // opens once the previous level of its world has a medal
    UnlockedByPlayerLevel = 1,  // opens once the player level reaches the level's unlockLevel
};

std::string_view levelTypeName(LevelType type);

}  // namespace game
