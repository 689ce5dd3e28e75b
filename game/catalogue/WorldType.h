#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class WorldType : std::int32_t {
    Normal = 0,
    Bonus = 1,  // skipped when play moves on from one world to the next
};

std::string_view worldTypeName(WorldType type);

}  // namespace game
