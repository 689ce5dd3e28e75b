#pragma once

#include "engine/EnumNames.h"

#include <cstdint>
#include <string_view>

namespace game {

ENGINE_ENUM(WorldType, std::int32_t,
    (Normal)
    (Bonus)  // skipped when play moves on from one world to the next
)

// "?" for a value outside the enumeration.
std::string_view worldTypeName(WorldType type);

}  // namespace game
